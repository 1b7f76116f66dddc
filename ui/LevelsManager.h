#pragma once
// The menu scene: moves between the main menu, the mode and level panel, the garage and the
// quit panel; shows which levels are locked and unlocks them for cash or a rewarded video;
// records the level to play and starts play in a mission or free driving; asks for the
// player's name on first use and offers a video that doubles the cash.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Levels.h"
#include "garage/GarageMenu.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

class GUI_DailyBonus_Script;
class MediationHandler;
class Specs;
class VehicleSelectionScript;

struct Modes {
  std::string name;
  int32_t id = 0;
  platform::Ref<platform::Button> modeButton;
  std::vector<Levels> totalLevels;
};

// The level pressed last.
struct SelectedMode {
  int32_t selectedModeID = 0;
  int32_t selectedLevelID = 0;
  platform::Ref<platform::Button> selectedLevelButton;
};

class LevelsManager : public platform::Component, public GarageMenu {
 public:
  static constexpr const char* kCashShort = "现金不足";
  static constexpr float kCashShortSeconds = 2.0f;
  static constexpr const char* kDefaultPlayerName = "Player01";

  static LevelsManager* instance() { return instance_.get(); }

  platform::Ref<platform::Text> cashText;
  platform::Ref<platform::Text> goldText;
  platform::Ref<platform::Text> genericStatement;
  platform::Ref<platform::GameObject> genericStatementPanel;
  platform::Ref<platform::GameObject> vehicleSelectionPanel;
  platform::Ref<platform::GameObject> mainMenuPanel;
  platform::Ref<platform::GameObject> modesPanel;
  platform::Ref<platform::GameObject> photoModePanel;
  platform::Ref<platform::GameObject> vehicleCustomizationNavigation;
  platform::Ref<platform::GameObject> vehicleSelectionNavigation;
  platform::Ref<platform::GameObject> customizationButton;
  platform::Ref<platform::GameObject> loadingPanel;
  platform::Ref<platform::GameObject> quitPanel;
  platform::Ref<platform::GameObject> enterYourNamePanel;
  platform::Ref<platform::GameObject> loadingForIntersitial;
  platform::Ref<platform::GameObject> loadingForIntersitialhideMediumBannar;
  platform::Ref<platform::GameObject> loadingForIntersitialhideMediumBannar2;  // daily bonus's
  platform::Ref<platform::GameObject> unlockLevelButton;
  platform::Ref<platform::GameObject> playButton;
  platform::Ref<platform::GameObject> watchAdUnlockLevelBtn;
  platform::Ref<VehicleSelectionScript> vehicleSelectionScript;
  std::vector<Modes> totalModes;
  SelectedMode selectedMode;
  platform::Ref<platform::GameObject> dailyRewardPanel;
  platform::Ref<GUI_DailyBonus_Script> dailyRewardScript;
  // The rating page and the developer's store page; scene data.
  std::string rateUsAddress;
  std::string moreGamesAddress;

  // Levels.
  void OnSelectLevelButton(platform::Button* button);
  void OnUnlockLevelButton();
  void UnlockLevelOnReward();
  void UpdateLevels();

  // Play.
  void OnPlayButton();
  void ActiveLoadingpanel();
  void OnOpenWorldButton();

  // Navigation.
  void GoToMissionsPanel();
  void AdCallOnModeSelect();
  void EnableGenericStatementPanel(const std::string& text_, float duration) override;
  void GoToMainMenu();
  void GoToVehiclesSelectionPanel();
  void GoToVehiclesSelectionPaneltoModeSelection();
  void OnVehicleCustomizationButton();
  void GoToQuitPanel();
  void OnQuitNoButton();
  void OnQuitYesButton();
  void OnQuitButton();
  void CloseDailyRewardsButton();
  void RateUs();
  void MoreGames();

  // Name and cash.
  void CheckPlayerName();
  void SavePlayerName(const std::string& name_);
  void DoubleCashOnRewardedAd();

  platform::GameObject* mainMenuPanelObject() const override { return mainMenuPanel.get(); }
  platform::GameObject* vehicleSelectionPanelObject() const override {
    return vehicleSelectionPanel.get();
  }

  void OnCreated() override;
  void OnFirstTick() override;
  void OnDestroyed() override;

 private:
  void RefreshSelectedLevel();
  Specs* SelectedLevelSpecs() const;
  void UnlockFirstLevels();
  void ShowFirstDailyReward();
  void ShowAccounts();
  void ShowBanner();
  void OpenLoadingPanel();
  // The garage panel, with the garage's offers hidden until a vehicle asks for them.
  void OpenGarage();
  bool Online() const;

  platform::Ref<MediationHandler> mediation_;
  static platform::Ref<LevelsManager> instance_;
};

}  // namespace game
