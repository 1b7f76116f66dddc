#pragma once
// The screens of the menu scene "MainMenu", as built: every panel, button,
// text and marker the menu's components reach. Buttons come without their
// calls; the scene binds them to its components (MainMenuScene). Objects the
// scripted player presses have names of their own in the whole scene.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CatalogueEnums.h"
#include "platform/core/Color.h"

namespace platform {
class Button;
class GameObject;
class Image;
class InputField;
class Runtime;
class Text;
class Transform;
}  // namespace platform

namespace game::scene {

// What the menu offers, decided by the scene: the modes with their levels,
// the swatches and the rim palette.
struct MenuLevel {
  int32_t id = 0;  // the mission id of "GamePlay"
  std::string title;
  std::string description;
  int32_t price = 0;          // 0 for the first level of a mode, which is free
  std::vector<float> values;  // the card's bars, 0 to 1, in kLevelValueNames order
};

struct MenuMode {
  int32_t id = 0;
  std::string name;
  AiVehicleTypes kind = AiVehicleTypes::None;
  std::vector<MenuLevel> levels;
};

struct MenuSwatch {
  int32_t skinID = 0;
  std::string name;
  platform::Color color;
  int32_t price = 0;
};

struct LevelCard {
  platform::Button* button = nullptr;
  platform::GameObject* lockImage = nullptr;
  platform::GameObject* selectedMark = nullptr;  // shown on the level pressed last
  platform::Text* titleText = nullptr;
  platform::Text* priceText = nullptr;
  platform::Text* descriptionText = nullptr;
  platform::GameObject* detailsPanel = nullptr;
  std::vector<platform::Image*> valueBars;
  platform::Image* picture = nullptr;
};

struct ModeTab {
  platform::Button* button = nullptr;
  platform::GameObject* levelGrid = nullptr;  // the level buttons; its grid layout comes later
  std::vector<LevelCard> levels;
};

struct SwatchButton {
  platform::Button* button = nullptr;
  platform::GameObject* lockImage = nullptr;
};

struct MenuLayout {
  platform::GameObject* canvas = nullptr;
  platform::Text* cashText = nullptr;
  platform::Text* goldText = nullptr;
  platform::Text* playerNameText = nullptr;

  // Main menu.
  platform::GameObject* mainMenuPanel = nullptr;
  platform::Button* playButton = nullptr;  // to the modes
  platform::Button* garageButton = nullptr;
  platform::Button* freeDrivingButton = nullptr;
  platform::Button* dailyBonusButton = nullptr;
  platform::Button* nameButton = nullptr;
  platform::Button* doubleCashButton = nullptr;
  platform::Button* rateUsButton = nullptr;
  platform::Button* moreGamesButton = nullptr;
  platform::Button* privacyButton = nullptr;  // shown where the region needs privacy options
  platform::Button* quitButton = nullptr;
  platform::GameObject* photoModePanel = nullptr;  // the photo mode entry beside the menus
  platform::Button* photoModeButton = nullptr;

  // Modes and levels.
  platform::GameObject* modesPanel = nullptr;
  std::vector<ModeTab> modes;  // in the order of MenuMode
  platform::Button* modesFreeDrivingButton = nullptr;
  platform::Button* levelPlayButton = nullptr;
  platform::Button* unlockLevelButton = nullptr;
  platform::Button* watchAdUnlockLevelButton = nullptr;
  platform::Button* modesGarageButton = nullptr;
  platform::Button* modesBackButton = nullptr;

  // Garage.
  platform::GameObject* vehicleSelectionPanel = nullptr;
  platform::GameObject* vehicleSelectionNavigation = nullptr;
  platform::GameObject* vehicleCustomizationNavigation = nullptr;
  platform::Button* previousVehicleButton = nullptr;
  platform::Button* nextVehicleButton = nullptr;
  platform::Button* buyVehicleButton = nullptr;
  platform::Button* garagePlayButton = nullptr;
  platform::Button* adRewardCashButton = nullptr;
  platform::GameObject* requiredCashContainer = nullptr;
  platform::Text* requiredCashText = nullptr;
  platform::GameObject* insufficientCashText = nullptr;
  platform::Button* customizationButton = nullptr;
  platform::Button* bodyColorTab = nullptr;
  platform::Button* rimsColorTab = nullptr;
  platform::GameObject* bodyColorUI = nullptr;  // the swatches' grid
  platform::GameObject* rimsColorUI = nullptr;  // the rim palette's grid
  std::vector<SwatchButton> swatches;
  std::vector<platform::Button*> rimButtons;
  platform::Button* buySkinButton = nullptr;
  platform::Button* stockSkinButton = nullptr;
  platform::Button* customizationBackButton = nullptr;
  platform::Button* garageBackButton = nullptr;
  platform::GameObject* photoModeControls = nullptr;  // the drag area and the way out
  platform::Button* exitPhotoModeButton = nullptr;

  // Daily bonus.
  platform::GameObject* dailyRewardPanel = nullptr;
  platform::Text* dailyCounterText = nullptr;  // counts the claimed cash up
  std::vector<platform::GameObject*> daySelections;
  std::vector<platform::GameObject*> dayClaimed;
  platform::Button* claimButton = nullptr;
  platform::Button* closeDailyRewardButton = nullptr;
  platform::GameObject* rewardNotification = nullptr;
  platform::Text* rewardAmountText = nullptr;
  platform::Button* doubleRewardButton = nullptr;
  platform::Button* closeNotificationButton = nullptr;

  // Name, quit, messages and loading.
  platform::GameObject* enterYourNamePanel = nullptr;
  platform::InputField* nameField = nullptr;
  platform::Button* saveNameButton = nullptr;
  platform::GameObject* quitPanel = nullptr;
  platform::Button* quitYesButton = nullptr;
  platform::Button* quitNoButton = nullptr;
  platform::GameObject* genericStatementPanel = nullptr;
  platform::Text* genericStatement = nullptr;
  platform::GameObject* loadingPanel = nullptr;
  platform::Image* loadingFillBar = nullptr;
  platform::Text* loadingPercentText = nullptr;
  std::vector<platform::GameObject*> interstitialLoadingPanels;  // three, see LevelsManager
};

// Names of the level cards' bars.
inline constexpr const char* kLevelValueNames[] = {"难度", "对手", "奖励"};

// Builds the menu's canvas and every screen on it, all but the main menu
// hidden. Call it inside a build scope.
MenuLayout BuildMenuLayout(platform::Runtime& runtime, const std::vector<MenuMode>& modes,
                           const std::vector<MenuSwatch>& swatches,
                           const std::vector<platform::Color>& rimColors,
                           const std::vector<int32_t>& dailyRewards);

// The parts, each in a file of its own.
void BuildMainMenuPanels(platform::Runtime& rt, platform::Transform& canvas, MenuLayout& layout);
void BuildLevelPanel(platform::Runtime& rt, platform::Transform& canvas,
                     const std::vector<MenuMode>& modes, MenuLayout& layout);
void BuildGaragePanel(platform::Runtime& rt, platform::Transform& canvas,
                      const std::vector<MenuSwatch>& swatches,
                      const std::vector<platform::Color>& rimColors, MenuLayout& layout);
void BuildDailyBonusPanel(platform::Runtime& rt, platform::Transform& canvas,
                          const std::vector<int32_t>& dailyRewards, MenuLayout& layout);
// The name's entry and the quit question.
void BuildDialogPanels(platform::Runtime& rt, platform::Transform& canvas, MenuLayout& layout);
// The short messages and the loading panels.
void BuildMessagePanels(platform::Runtime& rt, platform::Transform& canvas, MenuLayout& layout);

}  // namespace game::scene
