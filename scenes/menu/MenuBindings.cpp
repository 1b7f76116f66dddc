/*
 * Connects the menu's buttons to the code behind them by adding click listeners that show or hide
 * a panel or call a method on the levels manager, the garage or the daily bonus. A button with
 * several effects gets several listeners, added in the order of the intended steps, so keep that
 * order when editing. The garage also gets a listener on the spawner's event, since its models
 * come later than the bindings.
 */
#include "scenes/menu/MenuBindings.h"

#include "content/MainMenuDataSpawner.h"
#include "core/SaveKeys.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/menu/MenuLayout.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"

namespace game::scene {
namespace {

using platform::Button;
using platform::GameObject;

// Adds a listener beside those the button already has; it replaces none. The button is
// dereferenced unchecked, so the layout must supply it.
void On(Button* button, std::function<void()> call) {
  button->onClick.AddListener(std::move(call));
}

void BindMainMenu(const MenuParts& p) {
  const MenuLayout& l = p.layout;
  // The levels stand alone: the main menu goes while they are up and comes back with "back".
  On(l.playButton, SetActive(*l.mainMenuPanel, false));
  On(l.playButton, Call(p.menu, &LevelsManager::GoToMissionsPanel));
  On(l.garageButton, Call(p.menu, &LevelsManager::GoToVehiclesSelectionPanel));
  On(l.freeDrivingButton, Call(p.menu, &LevelsManager::OnOpenWorldButton));
  On(l.dailyBonusButton, SetActive(*l.dailyRewardPanel, true));
  On(l.nameButton, SetActive(*l.enterYourNamePanel, true));
  On(l.doubleCashButton, Call(p.menu, &LevelsManager::DoubleCashOnRewardedAd));
  On(l.rateUsButton, Call(p.menu, &LevelsManager::RateUs));
  On(l.moreGamesButton, Call(p.menu, &LevelsManager::MoreGames));
  On(l.quitButton, Call(p.menu, &LevelsManager::GoToQuitPanel));
  On(l.quitYesButton, Call(p.menu, &LevelsManager::OnQuitYesButton));
  On(l.quitNoButton, Call(p.menu, &LevelsManager::OnQuitNoButton));
  platform::InputField& field = *l.nameField;
  platform::Text& shown = *l.playerNameText;
  // The lambda captures the two widgets themselves, not the layout. The label is read back from
  // the save, so it shows what was stored and not what was typed, should the two differ.
  On(l.saveNameButton, Call(p.menu, [&field, &shown](LevelsManager& menu) {
       menu.SavePlayerName(field.text());
       shown.text = menu.runtime().save().GetString(savekeys::kPlayerName);
     }));
  // A listener of its own, so the panel closes whatever SavePlayerName made of the text.
  On(l.saveNameButton, SetActive(*l.enterYourNamePanel, false));
}

// A mode's button shows its own level grid and hides the others'.
void BindModes(const MenuParts& p) {
  const MenuLayout& l = p.layout;
  for (const ModeTab& tab : l.modes) {
    // With three modes, each tab gets three listeners: one shows its own grid and two hide the
    // others. The comparison is by address, so both loops must go by reference over the same list;
    // copies would never match.
    for (const ModeTab& other : l.modes)
      On(tab.button, SetActive(*other.levelGrid, &other == &tab));
    On(tab.button, Call(p.menu, &LevelsManager::AdCallOnModeSelect));
    for (const LevelCard& card : tab.levels) {
      // The pointer is copied so that the lambda can hold it by value. A captured reference to the
      // card would depend on the layout living on until the click.
      Button* button = card.button;
      On(button, Call(p.menu, [button](LevelsManager& menu) { menu.OnSelectLevelButton(button); }));
      // Goes through the cards of all modes, so choosing a level also clears a mark set under
      // another tab. The listeners grow with the square of the levels: eight levels make 8 × 8 =
      // 64.
      for (const ModeTab& any : l.modes) {
        for (const LevelCard& other : any.levels) {
          On(button, SetActive(*other.selectedMark, &other == &card));
        }
      }
    }
  }
  On(l.modesFreeDrivingButton, Call(p.menu, &LevelsManager::OnOpenWorldButton));
  On(l.levelPlayButton, Call(p.menu, &LevelsManager::OnPlayButton));
  On(l.unlockLevelButton, Call(p.menu, &LevelsManager::OnUnlockLevelButton));
  On(l.watchAdUnlockLevelButton, Call(p.menu, &LevelsManager::UnlockLevelOnReward));
  On(l.modesGarageButton, Call(p.menu, &LevelsManager::GoToVehiclesSelectionPaneltoModeSelection));
  On(l.modesBackButton, Call(p.menu, &LevelsManager::GoToMainMenu));
}

// Photo mode follows the car on show: it becomes the vehicles' player car.
void FollowShownVehicle(VehicleSelectionScript& garage) {
  GameObject* shown = garage.currentVehicle.vehicle.get();
  auto* controller =
      shown != nullptr ? shown->GetComponent<platform::VehicleController>() : nullptr;
  auto* vehicles = garage.runtime().GetModule<platform::VehicleSceneManager>();
  if (controller != nullptr && vehicles != nullptr) vehicles->RegisterPlayerVehicle(*controller);
}

void BindGarage(const MenuParts& p) {
  const MenuLayout& l = p.layout;
  VehicleSelectionScript& g = p.garage;
  On(l.previousVehicleButton, Call(g, &VehicleSelectionScript::PreviousVehicle));
  On(l.nextVehicleButton, Call(g, &VehicleSelectionScript::NextVehicle));
  On(l.buyVehicleButton, Call(g, &VehicleSelectionScript::OnBuyVehicleButton));
  On(l.adRewardCashButton, Call(g, &VehicleSelectionScript::OnWatchVideoReward));
  // Leaving the paint shop or the garage puts the stored look back on the car,
  // so a colour only tried is never driven.
  for (Button* leave : {l.garagePlayButton, l.customizationBackButton, l.garageBackButton}) {
    // Registered ahead of the steps that hide the panel or change the screen, so the look is
    // restored first.
    On(leave, Call(g, &VehicleSelectionScript::UpdatePlayerSkin));
  }
  On(l.garagePlayButton, SetActive(*l.vehicleSelectionPanel, false));
  On(l.garagePlayButton, Call(p.menu, &LevelsManager::GoToMissionsPanel));
  On(l.customizationButton, Call(p.menu, &LevelsManager::OnVehicleCustomizationButton));
  On(l.bodyColorTab, Call(g, &VehicleSelectionScript::ActiveBodyColorUI));
  On(l.rimsColorTab, Call(g, &VehicleSelectionScript::ActiveRimsColorUI));
  // Unlike the level buttons, the swatches and rims pass nothing about which one was pressed; the
  // garage has to find that out itself.
  for (const SwatchButton& swatch : l.swatches) {
    On(swatch.button, Call(g, &VehicleSelectionScript::TestColorSkinOnVehicle));
  }
  for (Button* rim : l.rimButtons)
    On(rim, Call(g, &VehicleSelectionScript::ApplyColorOnVehicleRims));
  On(l.buySkinButton, Call(g, &VehicleSelectionScript::OnBuyColorSkinButton));
  On(l.stockSkinButton, Call(g, &VehicleSelectionScript::ApplyStockSkinOnVehicle));
  On(l.customizationBackButton, Call(p.menu, &LevelsManager::GoToMainMenu));
  On(l.garageBackButton, Call(p.menu, &LevelsManager::GoToMainMenu));
  On(l.photoModeButton, SetActive(*l.photoModePanel, false));
  // The shown car is registered before the switch to photo mode, so that the chase camera has its
  // target when it starts.
  On(l.photoModeButton, Call(g, &FollowShownVehicle));
  On(l.photoModeButton, Call(g, &VehicleSelectionScript::SwitchToPhotoMode));
  On(l.exitPhotoModeButton, Call(g, &VehicleSelectionScript::ExitPhotoMode));
  On(l.exitPhotoModeButton, SetActive(*l.photoModePanel, true));
}

// The menu hides the photo mode entry while the bonus opens by itself; it
// comes back when the bonus panel closes.
void BindDailyBonus(const MenuParts& p) {
  const MenuLayout& l = p.layout;
  On(l.closeDailyRewardButton, SetActive(*l.photoModePanel, true));
  On(l.closeNotificationButton, SetActive(*l.photoModePanel, true));
  On(l.claimButton, Call(p.bonus, &GUI_DailyBonus_Script::ClaimButton));
  On(l.closeDailyRewardButton, Call(p.menu, &LevelsManager::CloseDailyRewardsButton));
  On(l.doubleRewardButton, Call(p.bonus, &GUI_DailyBonus_Script::DoubleCashOnWatchAd));
  On(l.closeNotificationButton, Call(p.bonus, &GUI_DailyBonus_Script::CloseNotification));
}

// The garage's models are for show: the player's keys and stick move the
// menu's focus, not the car on the turntable.
void HoldGarageVehicles(const MenuParts& p) {
  VehicleSelectionScript& garage = p.garage;
  // At binding time the entries may have no model yet, so the work waits for the spawner's event.
  // It looks through the list when the event fires, and skips entries without a model or a
  // controller.
  p.spawner.events.onSpawnAllPlayerVehicles.AddListener(Call(garage, [](VehicleSelectionScript& g) {
    for (const VehicleSetting& entry : g.playerVehicles) {
      GameObject* model = entry.vehicle.get();
      auto* car = model != nullptr ? model->GetComponent<platform::VehicleController>() : nullptr;
      if (car != nullptr) car->acceptsInput = false;
    }
  }));
}

}  // namespace

// Meant to run once for a built scene: a second call would add the listeners again, and one click
// would then act twice. The parts may be a temporary, so listeners must not keep references to the
// struct itself.
void BindMenu(const MenuParts& parts) {
  BindMainMenu(parts);
  BindModes(parts);
  BindGarage(parts);
  BindDailyBonus(parts);
  HoldGarageVehicles(parts);
}

}  // namespace game::scene
