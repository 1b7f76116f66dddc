#pragma once
// The menu's garage: browse the player vehicles one at a time, buy one for cash, earn cash
// with a rewarded video, try, buy and choose body colours, paint the rims, and a free-camera
// photo mode. Outside photo mode the camera rig orbits the vehicle slowly and follows the
// player's drag. The garage spawner puts the vehicle models in and shows the first one.

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameDataManager.h"
#include "core/ModelsSkinsRecord.h"
#include "core/PlayerVehiclesRecord.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"

namespace platform {
class UiEventSystem;
}

namespace game {

class ModelSkinsManager;

// One entry of the garage list.
struct VehicleSetting {
  std::string name = "Car 1";
  int32_t vehicleID = 0;
  int32_t requiredCash = 0;
  platform::Ref<platform::GameObject> vehicle;  // the garage model, set by the spawner
  VehicleMaterials vehicleMaterials;            // from the catalogue, set by the spawner
};

// A body colour swatch, shared by every vehicle; the colour of its button's image is the skin.
struct PlayerVehicleSkinsData {
  std::string name = "SkinName";
  int32_t skinID = 0;
  int32_t requiredCash = 0;
  platform::Ref<platform::Button> colorSampleButton;
  platform::Ref<platform::GameObject> lockImage;  // shown while not bought for the vehicle shown
};

struct SkinsUiData {
  platform::Ref<platform::Text> colorSkinRequiredCashText;
  platform::Ref<platform::GameObject> buySkinButton;
  platform::Ref<platform::GameObject> colorPalettePanel;
};

class VehicleSelectionScript : public platform::Component {
 public:
  static constexpr int32_t kVideoRewardCash = 1200;
  static constexpr float kInsufficientCashSeconds = 2.5f;
  static constexpr float kPhotoModeResetSeconds = 3.0f;
  static constexpr float kPhotoModeMinFov = 40.0f;
  static constexpr const char* kSkinTooExpensive = "余额不足，如果你看广告，你可以赚更多的钱";
  static constexpr const char* kSkinApplied = "皮肤已应用";
  // Where a body material keeps its factory paint once the garage paints it.
  static constexpr const char* kFactoryColor = "_FactoryColor";

  platform::Ref<platform::GameObject> vehicleRoot;  // the orbit centre; the models go under it
  platform::Ref<platform::GameObject> buyVehicleButton;
  platform::Ref<platform::GameObject> buySkinButton;  // hidden by the menu only
  platform::Ref<platform::GameObject> playButton;
  platform::Ref<platform::GameObject> RequiredCashContainer;
  platform::Ref<platform::GameObject> OnAdRewardCashButton;
  platform::Ref<platform::GameObject> currentMainPanel;  // hidden by photo mode (run time)
  float cameraRotateSpeed = 5.0f;
  platform::Ref<platform::GameObject> bodyColorUI;
  platform::Ref<platform::GameObject> rimsColorUI;
  platform::Ref<platform::Text> cashText;
  platform::Ref<platform::Text> RequiredCash;
  platform::Ref<platform::GameObject> insufficiantCashText;
  std::vector<VehicleSetting> playerVehicles;  // in browsing order
  SkinsUiData skinsUiData;
  std::vector<PlayerVehicleSkinsData> playerVehicleColorSkinsData;
  float x = 0.0f;  // orbit step, degrees a frame
  float photoModeResetDelay = 0.0f;
  platform::Vec3 camInitialPos{0.0f};
  platform::Quat camInitialRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool isPhotoMode = false;
  VehicleSetting currentVehicle;
  int32_t currentVehicleNumber = 0;  // moved only by the three browsing operations
  platform::Ref<platform::VehicleCamera> vdc_Cam;
  platform::Ref<platform::GameObject> vdcUiDrag;  // the photo mode camera's drag control
  float initialVdcMinFov = 40.0f;
  platform::UiEventSystem* eventSystem_ = nullptr;
  int32_t selectedColorSkin = 0;

  void NextVehicle();
  void PreviousVehicle();
  // `id` is a list position, wrapped into the list.
  void SelectVehicleByID(int32_t id);
  void UpdatePlayerVehicle();
  void OnBuyVehicleButton();
  void OnWatchVideoReward();
  void DisableInsufficiantCashText();
  void ActiveBodyColorUI();
  void ActiveRimsColorUI();
  void TestColorSkinOnVehicle();
  void OnBuyColorSkinButton();
  void ApplyAndUnlockColorSkin();
  void UpdatePlayerSkin();
  void ApplyStockSkinOnVehicle();
  void ApplyColorOnVehicleRims();
  void SwitchToPhotoMode();
  void ExitPhotoMode();

  void OnFirstTick() override;
  void OnTick() override;

 private:
  void Browse(int64_t position);
  void SaveSelectedVehicle(const VehicleSetting& vehicle_);
  void BuySelectedVehicle(int32_t vehicleID);
  void OnWatchVideoRewardCashEvent();
  void ApplyColorSKin();
  void UpdateVehicleColorSkinsRecord();
  void ShowPurchasable(bool purchasable);
  void ShowCash();
  ModelSkinsManager* CurrentSkins() const;
  bool ColourBought(int32_t skinID) const;
  void PaintBody(const platform::Color& colour) const;
  void PaintFactoryColour() const;
  platform::GameObject* SelectedControl() const;
  void Orbit(float dt);

  PlayerVehiclesRecord vehiclesRecord_;
  ModelsSkinsRecord skinsRecord_;
  platform::Vec2 lastPointer_{0.0f};
};

}  // namespace game
