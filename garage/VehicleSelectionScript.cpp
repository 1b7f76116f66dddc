/*
 * Runs the garage around currentVehicle, a copy of the list entry Browse last landed on; buying,
 * painting and skin calls act on that copy. Browsing shows one model and, when it is owned, also
 * writes it to the session and the save. A swatch press sets selectedColorSkin and paints a trial,
 * a purchase stores the unlock under the vehicle's name and the skin id, and UpdatePlayerSkin
 * rebuilds the look from what is stored. Each tick turns the camera rig, until photo mode disables
 * this component and hands over to the vehicle camera.
 */
#include "garage/VehicleSelectionScript.h"

#include <algorithm>

#include "ads/GlobalEventsListner.h"
#include "ads/MediationHandler.h"
#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "garage/GarageMenu.h"
#include "garage/ModelSkinsManager.h"
#include "garage/UnlockPurchase.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace game {
namespace {

// The pointer's horizontal movement as a mouse axis: a tenth of a unit a pixel.
constexpr float kMouseAxisPerPixel = 0.1f;
// The share of cameraRotateSpeed that the idle orbit settles at: with the default speed of 5 it is
// 0.1 degrees a frame.
constexpr float kIdleStepFactor = 0.02f;
constexpr float kGarageFov = 45.0f;
constexpr float kDraggedMaxFov = 60.0f;

// Skips an empty reference, so callers can pass scene objects that were left unset.
void SetActive(const platform::Ref<platform::GameObject>& object, bool state) {
  if (object) object->SetActive(state);
}

// Looks at the whole hierarchy: a panel that is active itself but sits under a hidden parent
// counts as not shown.
bool Shown(const platform::GameObject* object) {
  return object != nullptr && object->activeInHierarchy();
}

// The clamp guards against long frames: 10 * dt with a dt of 0.2 gives 2, which would overshoot
// the target; clamped to 1 it lands on it.
float Toward(float from, float to, float factor) {
  return platform::Lerp(from, to, std::clamp(factor, 0.0f, 1.0f));
}

// A control without an image counts as white, so painting from it still has a defined result.
platform::Color ImageColour(const platform::GameObject& control) {
  const auto* image = control.GetComponent<platform::Image>();
  return image != nullptr ? image->color : platform::Color::white;
}

// The materials are shared objects, so a new colour shows on everything that uses them.
void Paint(const std::vector<std::shared_ptr<platform::Material>>& materials,
           const platform::Color& colour) {
  for (const std::shared_ptr<platform::Material>& material : materials) {
    if (material) material->SetColor(platform::Material::kMainColor, colour);
  }
}

void ShowStatement(const std::string& text, float seconds) {
  if (GarageMenu* menu = GarageMenu::current()) menu->EnableGenericStatementPanel(text, seconds);
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------

void VehicleSelectionScript::OnFirstTick() {
  vdc_Cam = GetComponent<platform::VehicleCamera>();
  // Read before photo mode or pinch zoom can change it, because Browse puts this value back.
  initialVdcMinFov = vdc_Cam ? vdc_Cam->minimumFieldOfView : kPhotoModeMinFov;
  // The pose the rig eases back to after photo mode.
  camInitialPos = transform().position();
  camInitialRot = transform().rotation();
  // The first vehicle of the list is free.
  if (!playerVehicles.empty() &&
      !vehiclesRecord_.GetVehicleUnlockStatus(playerVehicles.front().vehicleID)) {
    vehiclesRecord_.SaveVehicleUnlockStatus(playerVehicles.front().vehicleID, 1);
  }
  ShowCash();
  eventSystem_ = runtime().GetModule<platform::UiEventSystem>();
  // Gives the first Orbit a real starting point; measured from the initial zero, the first frame
  // would see a large false movement.
  if (auto* input = runtime().GetModule<platform::Input>()) lastPointer_ = input->pointerPosition();
}

void VehicleSelectionScript::OnTick() {
  Orbit(runtime().clock().deltaTime);
}

// --- browsing ------------------------------------------------------------------

void VehicleSelectionScript::NextVehicle() {
  if (rimsColorUI) {
    SetActive(rimsColorUI, false);
    SetActive(bodyColorUI, false);
  }
  // Widened before the step, so adding one cannot overflow; Browse does the wrapping.
  Browse(int64_t{currentVehicleNumber} + 1);
}

void VehicleSelectionScript::PreviousVehicle() {
  Browse(int64_t{currentVehicleNumber} - 1);
}

void VehicleSelectionScript::SelectVehicleByID(int32_t id) {
  Browse(id);
  // Comes after Browse because the bought colours are looked up under the new currentVehicle's
  // name.
  UpdateVehicleColorSkinsRecord();
}

void VehicleSelectionScript::Browse(int64_t position) {
  if (playerVehicles.empty()) return;
  const auto n = static_cast<int64_t>(playerVehicles.size());
  // Wraps negative positions too, since % keeps the sign: with 4 vehicles, -1 gives (-1 + 4) % 4 =
  // 3, and 4 gives 0.
  currentVehicleNumber = static_cast<int32_t>(((position % n) + n) % n);
  for (size_t i = 0; i < playerVehicles.size(); ++i) {
    VehicleSetting& entry = playerVehicles[i];
    const bool chosen = static_cast<int64_t>(i) == currentVehicleNumber;
    SetActive(entry.vehicle, chosen);
    if (!chosen) continue;
    // A copy, so later changes to the list entry do not reach currentVehicle until the next
    // browse.
    currentVehicle = entry;
    SaveSelectedVehicle(entry);
  }
  // Drops the zoom left from the previous vehicle.
  if (vdc_Cam) vdc_Cam->minimumFieldOfView = initialVdcMinFov;
}

// The session and the stored id move only for an owned vehicle, so browsing past a locked one
// leaves the last owned vehicle selected for play.
void VehicleSelectionScript::SaveSelectedVehicle(const VehicleSetting& vehicle_) {
  const bool owned = vehiclesRecord_.GetVehicleUnlockStatus(vehicle_.vehicleID);
  ShowPurchasable(!owned);
  if (!owned) {
    if (RequiredCash) RequiredCash->text = std::to_string(vehicle_.requiredCash);
    return;
  }
  if (GameManager* session = GameManager::instance()) {
    session->selectedPlayerVehicle->playerVehicle_ = vehicle_.vehicle;
    session->selectedPlayerVehicle->id = vehicle_.vehicleID;
    session->selectedPlayerVehicle->vehicleName_ = vehicle_.name;
  }
  vehiclesRecord_.SaveSelectedVehicleID(vehicle_.vehicleID);
}

// Play and the buying controls exclude each other here. The swatch trial also switches the price
// and the ad button, independently of play.
void VehicleSelectionScript::ShowPurchasable(bool purchasable) {
  SetActive(playButton, !purchasable);
  SetActive(buyVehicleButton, purchasable);
  SetActive(OnAdRewardCashButton, purchasable);
  SetActive(RequiredCashContainer, purchasable);
}

// When no entry carries the stored id, every model ends up hidden and currentVehicle stays as it
// was.
void VehicleSelectionScript::UpdatePlayerVehicle() {
  const int32_t selected = vehiclesRecord_.GetSelectedVehicleID();
  for (const VehicleSetting& entry : playerVehicles) {
    if (entry.vehicleID == selected) {
      SetActive(entry.vehicle, true);
      // The stored id doubles as the list position: scene data keeps them equal.
      SelectVehicleByID(entry.vehicleID);
    } else {
      SetActive(entry.vehicle, false);
    }
  }
}

// --- buying a vehicle ------------------------------------------------------------

void VehicleSelectionScript::OnBuyVehicleButton() {
  GameManager* session = GameManager::instance();
  if (session == nullptr) return;
  const int32_t id = currentVehicle.vehicleID;
  const bool bought = BuyForCash(*session, currentVehicle.requiredCash, [this, id](int32_t flag) {
    vehiclesRecord_.SaveVehicleUnlockStatus(id, flag);
  });
  // Reached for too little cash and also when the debit fails after the check; in the second case
  // the lambda has already run again with 0.
  if (!bought) {
    SetActive(insufficiantCashText, true);
    // Drops the hide still pending from an earlier press, so the text stays for the full 2.5
    // seconds after the latest one.
    CancelInvoke("DisableInsufficiantCashText");
    InvokeLater("DisableInsufficiantCashText", kInsufficientCashSeconds,
                [this] { DisableInsufficiantCashText(); });
    return;
  }
  BuySelectedVehicle(id);
}

// Ownership is already stored by the purchase: the session takes the vehicle and the buttons
// follow. "SelectedVehicle" waits for the next browse onto an owned vehicle.
void VehicleSelectionScript::BuySelectedVehicle(int32_t vehicleID) {
  if (GameManager* session = GameManager::instance()) {
    session->selectedPlayerVehicle->playerVehicle_ = currentVehicle.vehicle;
    session->selectedPlayerVehicle->id = vehicleID;
    session->selectedPlayerVehicle->vehicleName_ = currentVehicle.name;
  }
  ShowPurchasable(false);
  ShowCash();
}

void VehicleSelectionScript::DisableInsufficiantCashText() {
  SetActive(insufficiantCashText, false);
}

void VehicleSelectionScript::OnWatchVideoReward() {
  GlobalEventsListner* listener = GlobalEventsListner::instance();
  if (listener == nullptr) return;
  // The video may end after the garage is destroyed. The reference then tests false, where a plain
  // this pointer would dangle.
  platform::Ref<VehicleSelectionScript> self = this;
  listener->CallRewardedVideo([self] {
    if (self) {
      self->OnWatchVideoRewardCashEvent();
    } else if (GameManager* session = GameManager::instance()) {
      // The garage has gone; the player still gets what the video earned.
      session->CreditCashAccount(kVideoRewardCash);
    }
  });
}

void VehicleSelectionScript::OnWatchVideoRewardCashEvent() {
  if (GameManager* session = GameManager::instance()) session->CreditCashAccount(kVideoRewardCash);
  ShowCash();
}

void VehicleSelectionScript::ShowCash() {
  GameManager* session = GameManager::instance();
  if (cashText && session != nullptr) cashText->text = std::to_string(session->UpdateCashAccount());
}

// --- colour skins --------------------------------------------------------------------

void VehicleSelectionScript::ActiveBodyColorUI() {
  SetActive(bodyColorUI, true);
  SetActive(rimsColorUI, false);
}

void VehicleSelectionScript::ActiveRimsColorUI() {
  SetActive(rimsColorUI, true);
  SetActive(bodyColorUI, false);
}

// Lets one handler serve a whole row of buttons: the pressed control is whatever the event system
// has selected. Null until OnFirstTick has fetched the event system.
platform::GameObject* VehicleSelectionScript::SelectedControl() const {
  return eventSystem_ != nullptr ? eventSystem_->currentSelectedGameObject() : nullptr;
}

// Null both when the entry has no model and when the model has no skins component; callers treat
// the two alike.
ModelSkinsManager* VehicleSelectionScript::CurrentSkins() const {
  platform::GameObject* model = currentVehicle.vehicle.get();
  return model != nullptr ? model->GetComponent<ModelSkinsManager>() : nullptr;
}

// The key joins the vehicle's name and the skin id, so a colour bought for one vehicle does not
// count for another. Renaming a vehicle therefore cuts it off from the colours already bought for
// it.
bool VehicleSelectionScript::ColourBought(int32_t skinID) const {
  return vehiclesRecord_.GetVehicleColorSkinUnlockStatus(
      savekeys::ComposeKey(currentVehicle.name, skinID));
}

// The stock skin and the colours share the body's material, so the factory
// paint is kept on the material itself before its first coat: the stock look
// and a vehicle without a bought colour can be put back.
void VehicleSelectionScript::PaintBody(const platform::Color& colour) const {
  for (const std::shared_ptr<platform::Material>& material :
       currentVehicle.vehicleMaterials.bodyColorMaterials) {
    // Zero alpha is read as "not kept yet". Without this test the second coat would store the
    // first coat as the factory paint, and it has to run before Paint overwrites the colour.
    if (material && material->GetColor(kFactoryColor).a == 0.0f) {
      material->SetColor(kFactoryColor, material->color);
    }
  }
  Paint(currentVehicle.vehicleMaterials.bodyColorMaterials, colour);
}

void VehicleSelectionScript::PaintFactoryColour() const {
  for (const std::shared_ptr<platform::Material>& material :
       currentVehicle.vehicleMaterials.bodyColorMaterials) {
    if (!material) continue;
    const platform::Color factory = material->GetColor(kFactoryColor);
    // Zero alpha means PaintBody has kept nothing here, so the material is left with the colour it
    // has.
    if (factory.a != 0.0f) material->SetColor(platform::Material::kMainColor, factory);
  }
}

// Paints the pressed swatch's colour whether or not it is bought. A bought colour becomes the
// stored choice at once; for another one only the price and buying controls appear, and the next
// UpdatePlayerSkin puts the stored look back.
void VehicleSelectionScript::TestColorSkinOnVehicle() {
  platform::GameObject* control = SelectedControl();
  if (control == nullptr) return;
  auto swatch = std::find_if(playerVehicleColorSkinsData.begin(), playerVehicleColorSkinsData.end(),
                             [control](const PlayerVehicleSkinsData& data) {
                               return data.colorSampleButton &&
                                      &data.colorSampleButton->gameObject() == control;
                             });
  if (swatch == playerVehicleColorSkinsData.end()) return;
  selectedColorSkin = swatch->skinID;
  ModelSkinsManager* skins = CurrentSkins();
  if (ColourBought(swatch->skinID)) {
    // Has to go along with choosing a colour: while the stock flag is set, UpdatePlayerSkin shows
    // the stock look and ignores the stored colour.
    if (skins != nullptr) skinsRecord_.LockUnlockModelSkin(skins->stockSkin.name, 0);
    SetActive(RequiredCashContainer, false);
    SetActive(skinsUiData.buySkinButton, false);
    SetActive(OnAdRewardCashButton, false);
    ApplyColorSKin();
  } else {
    SetActive(skinsUiData.buySkinButton, true);
    if (RequiredCash) RequiredCash->text = std::to_string(swatch->requiredCash);
    SetActive(RequiredCashContainer, true);
    SetActive(OnAdRewardCashButton, true);
  }
  platform::log::Info("Selected skinID " + std::to_string(swatch->skinID));
  platform::log::Info("Selected Obj in Ui " + control->name());
  PaintBody(ImageColour(*control));
  // Changes nothing when the model has no skin with id 0.
  if (skins != nullptr) skins->ApplySkinById(0);
}

// Stores the choice and leaves the painting to the caller. The stored id is shared by all
// vehicles, which is why UpdatePlayerSkin checks ownership again for the one shown.
void VehicleSelectionScript::ApplyColorSKin() {
  skinsRecord_.SaveSelectedSkinID(selectedColorSkin);
  SetActive(skinsUiData.buySkinButton, false);
}

void VehicleSelectionScript::OnBuyColorSkinButton() {
  GameManager* session = GameManager::instance();
  auto swatch = std::find_if(
      playerVehicleColorSkinsData.begin(), playerVehicleColorSkinsData.end(),
      [this](const PlayerVehicleSkinsData& data) { return data.skinID == selectedColorSkin; });
  if (session == nullptr || swatch == playerVehicleColorSkinsData.end()) return;
  const std::string key = savekeys::ComposeKey(currentVehicle.name, selectedColorSkin);
  // Flag 1 arrives before the debit, so the colour is unlocked, chosen and shown first. Flag 0
  // clears only the unlock; the stored choice stays, but UpdatePlayerSkin then gives it factory
  // paint because ColourBought is false. Capturing the key by reference works because BuyForCash
  // makes its calls before it returns.
  const bool bought = BuyForCash(*session, swatch->requiredCash, [this, &key](int32_t flag) {
    if (flag == 1) {
      ApplyAndUnlockColorSkin();
    } else {
      vehiclesRecord_.SaveAndUnlockVehicleColorSkin(key, 0);
    }
  });
  if (!bought) {
    ShowStatement(kSkinTooExpensive, 3.0f);
    return;
  }
  ShowStatement(kSkinApplied, 2.0f);
}

void VehicleSelectionScript::ApplyAndUnlockColorSkin() {
  vehiclesRecord_.SaveAndUnlockVehicleColorSkin(
      savekeys::ComposeKey(currentVehicle.name, selectedColorSkin), 1);
  skinsRecord_.SaveSelectedSkinID(selectedColorSkin);
  if (ModelSkinsManager* skins = CurrentSkins()) {
    skinsRecord_.LockUnlockModelSkin(skins->stockSkin.name, 0);
  }
  // Reads back the three values saved above, so it must come after them: without the unlock it
  // would paint the factory colour, and with the stock flag still set it would show the stock
  // skin.
  UpdatePlayerSkin();
  SetActive(skinsUiData.buySkinButton, false);
}

// Rebuilds the look from the save in a fixed order: the stock flag wins, then the stored colour if
// this vehicle owns it, then factory paint. With colour 3 stored and bought only for the first
// vehicle, the first shows colour 3 and the second its factory paint.
void VehicleSelectionScript::UpdatePlayerSkin() {
  ModelSkinsManager* skins = CurrentSkins();
  if (skins == nullptr) return;
  const int32_t chosen = skinsRecord_.GetSelectedSkinID();
  const std::string line = "Selected Skin " + std::to_string(chosen);
  // Affects only the log: when the tried colour is bought, the line is written after the stock
  // check, and so is left out when the stock look is shown.
  const bool triedBought = ColourBought(selectedColorSkin);
  if (!triedBought) platform::log::Info(line);
  if (skinsRecord_.GetModelSkinUnlockStatus(skins->stockSkin.name)) {
    PaintFactoryColour();
    skins->ApplyStockSkin();
    UpdateVehicleColorSkinsRecord();
    return;
  }
  if (triedBought) platform::log::Info(line);
  auto swatch =
      std::find_if(playerVehicleColorSkinsData.begin(), playerVehicleColorSkinsData.end(),
                   [chosen](const PlayerVehicleSkinsData& data) { return data.skinID == chosen; });
  // Only a colour bought for this vehicle is its look; a colour tried or
  // bought for another one gives way to the factory paint.
  if (swatch != playerVehicleColorSkinsData.end() && swatch->colorSampleButton &&
      ColourBought(chosen)) {
    PaintBody(ImageColour(swatch->colorSampleButton->gameObject()));
  } else {
    platform::log::Info("Colour " + std::to_string(chosen) + " is not bought for " +
                        currentVehicle.name + "; it shows its factory paint");
    PaintFactoryColour();
  }
  // Must precede ApplyDefaultSkin, which would otherwise put on the pairs picked earlier.
  skins->UpdateDefaultSkin();
  skins->ApplyDefaultSkin();
  UpdateVehicleColorSkinsRecord();
}

void VehicleSelectionScript::ApplyStockSkinOnVehicle() {
  ModelSkinsManager* skins = CurrentSkins();
  if (skins == nullptr) return;
  // The stored colour is not erased; the flag just outranks it until a bought colour is chosen
  // again.
  skinsRecord_.LockUnlockModelSkin(skins->stockSkin.name, 1);
  PaintFactoryColour();
  skins->ApplyStockSkin();
}

void VehicleSelectionScript::UpdateVehicleColorSkinsRecord() {
  for (const PlayerVehicleSkinsData& swatch : playerVehicleColorSkinsData) {
    SetActive(swatch.lockImage, !ColourBought(swatch.skinID));
  }
}

// Paints directly from the pressed control: rim colours cost nothing, are not saved, and have no
// factory colour kept for them.
void VehicleSelectionScript::ApplyColorOnVehicleRims() {
  if (platform::GameObject* control = SelectedControl()) {
    Paint(currentVehicle.vehicleMaterials.rimMaterials, ImageColour(*control));
  }
}

// --- camera ----------------------------------------------------------------------------

void VehicleSelectionScript::Orbit(float dt) {
  auto* input = runtime().GetModule<platform::Input>();
  platform::Camera* camera = platform::Camera::main();
  const platform::Vec2 pointer = input != nullptr ? input->pointerPosition() : lastPointer_;
  // Without an input module the pointer equals lastPointer_, so the movement is zero and the idle
  // orbit runs.
  const float mouseX = (pointer.x - lastPointer_.x) * kMouseAxisPerPixel;
  lastPointer_ = pointer;
  if (input != nullptr && input->GetPointer()) {
    // A 30 pixel move gives 3, clamped to 2, so at speed 5 the target is 10 degrees a frame. With
    // a dt of 0.02 the step covers a tenth of the way, from 0 to 1.
    x = Toward(x, cameraRotateSpeed * std::clamp(mouseX, -2.0f, 2.0f), 5.0f * dt);
    if (camera != nullptr)
      camera->fieldOfView = std::clamp(camera->fieldOfView, kGarageFov, kDraggedMaxFov);
  } else {
    // Eases back twice as fast as a drag builds up. The idle target has the sign of
    // cameraRotateSpeed, so after a drag the other way the orbit slows, turns round and resumes
    // its usual direction.
    x = Toward(x, cameraRotateSpeed * kIdleStepFactor, 10.0f * dt);
  }
  // Also runs during a drag, after the clamp, so a widened view closes towards 45 again.
  if (camera != nullptr) camera->fieldOfView = Toward(camera->fieldOfView, kGarageFov, dt);
  photoModeResetDelay -= dt;
  // The delay is set on entering photo mode but counts down only in ticks, which resume on leaving
  // it. For about three seconds the rig then eases to its initial pose, and the orbit waits so
  // that the two do not pull against each other.
  if (photoModeResetDelay > 0.0f) {
    transform().SetRotation(platform::Slerp(transform().rotation(), camInitialRot, 2.0f * dt));
    transform().SetPosition(
        platform::Lerp(transform().position(), camInitialPos, std::clamp(2.0f * dt, 0.0f, 1.0f)));
    return;
  }
  photoModeResetDelay = 0.0f;
  if (!vehicleRoot) return;
  const platform::Vec3 centre = vehicleRoot->transform().position();
  const platform::Quat turn = platform::AngleAxis(x, platform::kVec3Up);
  // Turning the position about the centre and the rotation by the same angle keeps the rig's
  // distance, height and view of the vehicle. The step is applied as it is, without dt.
  transform().SetPositionAndRotation(
      centre + platform::Rotate(turn, transform().position() - centre),
      turn * transform().rotation());
}

void VehicleSelectionScript::SwitchToPhotoMode() {
  photoModeResetDelay = kPhotoModeResetSeconds;
  isPhotoMode = true;
  // Stops Orbit, which would otherwise keep moving the object that the vehicle camera sits on.
  SetEnabled(false);
  if (vdc_Cam) {
    vdc_Cam->SetEnabled(true);
    auto* vehicles = runtime().GetModule<platform::VehicleSceneManager>();
    // With no active player vehicle the camera keeps the target it had.
    if (vehicles != nullptr && vehicles->activePlayerVehicle) {
      vdc_Cam->target = &vehicles->activePlayerVehicle->gameObject();
    }
    // Equals PinchZoomControl's upper limit, so pinching starts from the widest view. The next
    // Browse restores the value read at the start.
    vdc_Cam->minimumFieldOfView = kPhotoModeMinFov;
  }
  SetActive(vdcUiDrag, true);
  if (GarageMenu* menu = GarageMenu::current()) {
    for (platform::GameObject* panel :
         {menu->mainMenuPanelObject(), menu->vehicleSelectionPanelObject()}) {
      if (!Shown(panel)) continue;
      // Remembered so that ExitPhotoMode can bring back the panel that was on screen.
      currentMainPanel = panel;
      panel->SetActive(false);
    }
  }
  if (MediationHandler* ads = MediationHandler::AdManager()) ads->hideSmallBanner();
}

void VehicleSelectionScript::ExitPhotoMode() {
  isPhotoMode = false;
  // Ticks start again here, and with them the return to the initial pose.
  SetEnabled(true);
  if (vdc_Cam) vdc_Cam->SetEnabled(false);
  SetActive(vdcUiDrag, false);
  SetActive(currentMainPanel, true);
  // The ad manager's custom small banner is not there yet: its bottom banner stands in.
  if (MediationHandler* ads = MediationHandler::AdManager()) ads->ShowSbanner(AdPosition::Bottom);
}

}  // namespace game
