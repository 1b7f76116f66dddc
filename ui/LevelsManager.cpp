/*
 * Runs the menu scene: the first tick prepares unlocks, labels, the name prompt and the banner,
 * and after that button handlers switch panels on and off. Pressing a level stores it in
 * selectedMode, and the play, cash and video buttons are chosen from that record, so both unlock
 * handlers act on the level pressed last. Unlock flags are kept by level id through Levels, and
 * the lock images are redrawn from them. Rewarded videos finish later through callbacks, which
 * check that the menu or the runtime still exists before they use it.
 */
#include "ui/LevelsManager.h"

#include <algorithm>

#include "ads/GlobalEventsListner.h"
#include "ads/MediationHandler.h"
#include "ads/Online.h"
#include "core/BlankText.h"
#include "core/GameManager.h"
#include "core/SaturatingMath.h"
#include "core/SaveKeys.h"
#include "garage/Specs.h"
#include "garage/UnlockPurchase.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/device/AddressOpener.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"
#include "ui/GUI_DailyBonus_Script.h"

namespace game {
namespace {

// An unset reference is skipped, so callers can switch optional scene objects without a test of
// their own.
void SetActive(const platform::Ref<platform::GameObject>& object, bool state) {
  if (object) object->SetActive(state);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

// Null both for a level without a button and for a button without Specs, so callers must test the
// result.
Specs* SpecsOf(const Levels& level) {
  return level.levelButton ? level.levelButton->GetComponent<Specs>() : nullptr;
}

// Upper case for the Latin letters; the Chinese texts have no case and pass as they are.
std::string Upper(std::string text) {
  // Works byte by byte. In UTF-8 each byte of a non-ASCII character is 0x80 or above, so none can
  // fall between 'a' and 'z'; 'b' becomes 98 - 97 + 65 = 66, which is 'B'.
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

void ShowSmallBanner(AdPosition position) {
  if (MediationHandler* ads = MediationHandler::AdManager()) ads->ShowSbanner(position);
}

}  // namespace

platform::Ref<LevelsManager> LevelsManager::instance_;

// --- lifecycle -------------------------------------------------------------------------

void LevelsManager::OnCreated() {
  instance_ = this;
  Provide(*this);
  // The rewarded video's waiting text goes to the menu's level manager of the moment.
  GlobalEventsListner::SetStatementPanel([](const std::string& text, float seconds) {
    // The callback looks the menu up when it runs and holds no pointer to it, so it can stay
    // installed after this object is destroyed and then does nothing.
    if (LevelsManager* menu = instance()) menu->EnableGenericStatementPanel(text, seconds);
  });
}

void LevelsManager::OnDestroyed() {
  // If a newer menu has already taken the static reference, destroying this one must not clear it.
  if (instance_ == this) instance_.reset();
  Withdraw(*this);
}

void LevelsManager::OnFirstTick() {
  // Must come before ShowBanner below, which does nothing while mediation_ is empty.
  mediation_ = runtime().FindObjectOfType<MediationHandler>();
  ShowFirstDailyReward();
  UnlockFirstLevels();
  // Pausing play slows the clock to 0.001 and pauses the audio; a menu entered in that state would
  // start almost frozen and silent.
  runtime().clock().timeScale = 1.0f;
  if (auto* audio = runtime().GetModule<platform::Audio>(); audio != nullptr && audio->isPaused()) {
    audio->ResumeAll();
  }
  // Comes after UnlockFirstLevels so that the first level of each mode is already drawn without
  // its lock.
  UpdateLevels();
  ShowAccounts();
  CheckPlayerName();
  ShowBanner();
}

void LevelsManager::ShowFirstDailyReward() {
  platform::SaveStore& save = runtime().save();
  // Any value but 0 means the panel was offered before. The 1 written at the end makes this happen
  // once per save.
  if (save.GetInt(savekeys::kFirstTime) != 0) return;
  SetActive(dailyRewardPanel, true);
  SetActive(photoModePanel, false);
  // The list must be tested for entries first, because front() on an empty vector is undefined.
  if (dailyRewardScript && !dailyRewardScript->selections.empty()) {
    SetActive(dailyRewardScript->selections.front(), true);
  }
  save.SetInt(savekeys::kFirstTime, 1);
}

// Gives each mode one playable level to begin with. Modes without a button or without levels are
// passed over, and a flag that is already set is not written again, so running this at every menu
// start changes nothing later.
void LevelsManager::UnlockFirstLevels() {
  // Serves only to reach the saved flags; the level meant is the id passed to each call, not this
  // object's own.
  Levels record;
  for (const Modes& mode : totalModes) {
    if (!mode.modeButton || mode.totalLevels.empty()) continue;
    const int32_t first = mode.totalLevels.front().id;
    if (!record.GetMissionUnlockStatus(first)) record.SaveMissionUnlockStatus(first, 1);
  }
}

void LevelsManager::ShowAccounts() {
  GameManager* session = GameManager::instance();
  if (session == nullptr) return;
  SetText(cashText, std::to_string(session->UpdateCashAccount()));
  SetText(goldText, std::to_string(session->UpdateGoldAccount()));
}

void LevelsManager::ShowBanner() {
  if (!mediation_ || !Online()) return;
  if (mediation_->IsSmallBannerReady()) {
    ShowSmallBanner(AdPosition::Bottom);
  } else {
    mediation_->LoadSmallBanner();
  }
}

bool LevelsManager::Online() const {
  return DeviceOnline(runtime());
}

// --- levels ----------------------------------------------------------------------------

void LevelsManager::OnSelectLevelButton(platform::Button* button) {
  for (const Modes& mode : totalModes) {
    for (const Levels& level : mode.totalLevels) {
      Specs* specs = SpecsOf(level);
      // Without the null test, a null button would match every level that has no button of its
      // own.
      const bool pressed = button != nullptr && level.levelButton.get() == button;
      if (!pressed) {
        if (specs != nullptr) specs->DisableSpecificationPanel();
        continue;
      }
      if (specs != nullptr) specs->EnableSpecificationPanel();
      platform::log::Info("Pressed button " + button->gameObject().name() + " (Button)");
      // Stored before the refresh, which finds the level, its price and its unlock flag through
      // these ids.
      selectedMode = {mode.id, level.id, level.levelButton};
      RefreshSelectedLevel();
      // A locked level can be selected to see its price, but the session's current level moves
      // only to an unlocked one.
      if (level.GetMissionUnlockStatus(level.id)) {
        platform::log::Info("Button ID is Found " + std::to_string(level.id));
        if (GameManager* session = GameManager::instance()) session->UpdateCurrentLvl(level.id);
      }
    }
  }
}

// Matches the mode id as well as the level id. Gives null when nothing matches or when the level
// found has no Specs.
Specs* LevelsManager::SelectedLevelSpecs() const {
  for (const Modes& mode : totalModes) {
    if (mode.id != selectedMode.selectedModeID) continue;
    for (const Levels& level : mode.totalLevels) {
      if (level.id == selectedMode.selectedLevelID) return SpecsOf(level);
    }
  }
  return nullptr;
}

// Turns on exactly one of the three choices. For a locked level priced at 500, a balance of 501
// offers the cash button and 500 the video; an unlocked level offers play at any balance. Without
// Specs or a session the price cannot be compared, so a locked level falls to the video.
void LevelsManager::RefreshSelectedLevel() {
  GameManager* session = GameManager::instance();
  const Specs* specs = SelectedLevelSpecs();
  const bool unlocked = Levels().GetMissionUnlockStatus(selectedMode.selectedLevelID);
  // Strictly more than the price: with exactly the price only the video unlocks.
  const bool affordable =
      specs != nullptr && session != nullptr && session->UpdateCashAccount() > specs->price;
  SetActive(playButton, unlocked);
  SetActive(unlockLevelButton, !unlocked && affordable);
  SetActive(watchAdUnlockLevelBtn, !unlocked && !affordable);
  platform::log::Info("Play_Button");
}

void LevelsManager::OnUnlockLevelButton() {
  GameManager* session = GameManager::instance();
  const Specs* specs = SelectedLevelSpecs();
  if (session == nullptr || specs == nullptr) {
    platform::log::Error("No level with a price is selected; nothing is unlocked");
    return;
  }
  const int32_t id = selectedMode.selectedLevelID;
  // The unlock is passed in as a callback with its own copy of the id, and the result tells
  // whether the purchase went through.
  const bool bought = BuyForCash(
      *session, specs->price, [id](int32_t flag) { Levels().SaveMissionUnlockStatus(id, flag); });
  if (!bought) {
    EnableGenericStatementPanel(kCashShort, kCashShortSeconds);
    return;
  }
  SetText(cashText, std::to_string(session->cash));
  // Selecting the same button again runs the choice with the new flag: play replaces the cash
  // button and the session takes the level as its current one.
  OnSelectLevelButton(selectedMode.selectedLevelButton.get());
  // Selecting a level does not touch the lock images, so they are redrawn here.
  UpdateLevels();
}

void LevelsManager::UnlockLevelOnReward() {
  GlobalEventsListner* listener = GlobalEventsListner::instance();
  if (listener == nullptr) return;
  // The level asked for, even if another is pressed while the video plays.
  const int32_t id = selectedMode.selectedLevelID;
  platform::Ref<LevelsManager> self = this;
  listener->CallRewardedVideo([self, id] {
    // The flag is saved even if the menu has gone by now; only the redraw needs the menu.
    Levels().SaveMissionUnlockStatus(id, 1);
    if (self) self->UpdateLevels();
  });
}

// Reads the saved flags afresh, so it has to be called after a change to them for the locks to
// follow.
void LevelsManager::UpdateLevels() {
  for (const Modes& mode : totalModes) {
    for (const Levels& level : mode.totalLevels) {
      SetActive(level.lock_Image, !level.GetMissionUnlockStatus(level.id));
      if (Specs* specs = SpecsOf(level)) specs->UpdateTitleText(level.name);
    }
  }
}

// --- play ------------------------------------------------------------------------------

void LevelsManager::OnPlayButton() {
  // Both ways into play end in the same loading panel; this flag is what tells them apart, true
  // for a mission and false for the open world.
  if (GameManager* session = GameManager::instance()) session->levelIsLoaded = true;
  ActiveLoadingpanel();
}

void LevelsManager::ActiveLoadingpanel() {
  OpenLoadingPanel();
}

void LevelsManager::OnOpenWorldButton() {
  if (GameManager* session = GameManager::instance()) session->levelIsLoaded = false;
  OpenLoadingPanel();
}

void LevelsManager::OpenLoadingPanel() {
  SetActive(loadingPanel, true);
  if (Online()) SetActive(loadingForIntersitial, true);
}

// --- navigation ------------------------------------------------------------------------

void LevelsManager::GoToMissionsPanel() {
  SetActive(modesPanel, true);
  SetActive(photoModePanel, false);
  ShowSmallBanner(AdPosition::Bottom);
}

void LevelsManager::AdCallOnModeSelect() {
  if (Online()) SetActive(loadingForIntersitialhideMediumBannar, true);
}

void LevelsManager::EnableGenericStatementPanel(const std::string& text_, float duration) {
  SetText(genericStatement, Upper(text_));
  SetActive(genericStatementPanel, true);
  // Drops the timer of an earlier message. Otherwise a 2 s message at 0 s would also close one put
  // up at 1.5 s after only half a second.
  CancelInvoke("DisableGenericStatementPanel");
  InvokeLater("DisableGenericStatementPanel", duration, [this] {
    SetText(genericStatement, " ");
    SetActive(genericStatementPanel, false);
  });
}

void LevelsManager::GoToMainMenu() {
  // Going back from customization takes two steps: this call returns to vehicle selection, and the
  // next one reaches the main menu.
  if (vehicleCustomizationNavigation && vehicleCustomizationNavigation->activeSelf()) {
    SetActive(vehicleCustomizationNavigation, false);
    SetActive(vehicleSelectionNavigation, true);
    SetActive(customizationButton, true);
    return;
  }
  if (vehicleSelectionScript) SetActive(vehicleSelectionScript->buyVehicleButton, false);
  SetActive(vehicleSelectionPanel, false);
  SetActive(modesPanel, false);
  SetActive(mainMenuPanel, true);
  SetActive(photoModePanel, true);
  ShowSmallBanner(AdPosition::Top);
}

void LevelsManager::GoToVehiclesSelectionPanel() {
  SetActive(mainMenuPanel, false);
  OpenGarage();
}

void LevelsManager::GoToVehiclesSelectionPaneltoModeSelection() {
  SetActive(modesPanel, false);
  SetActive(photoModePanel, true);
  OpenGarage();
}

void LevelsManager::OpenGarage() {
  SetActive(vehicleSelectionPanel, true);
  SetActive(customizationButton, true);
  if (!vehicleSelectionScript) return;
  SetActive(vehicleSelectionScript->OnAdRewardCashButton, false);
  SetActive(vehicleSelectionScript->buySkinButton, false);
}

void LevelsManager::OnVehicleCustomizationButton() {
  SetActive(vehicleCustomizationNavigation, true);
  SetActive(vehicleSelectionNavigation, false);
  SetActive(customizationButton, false);
  if (!vehicleSelectionScript) return;
  // Runs before the two buttons are hidden, so they end up hidden whatever this call does to them.
  vehicleSelectionScript->UpdatePlayerVehicle();
  SetActive(vehicleSelectionScript->buyVehicleButton, false);
  SetActive(vehicleSelectionScript->playButton, false);
}

void LevelsManager::GoToQuitPanel() {
  SetActive(quitPanel, true);
}

void LevelsManager::OnQuitNoButton() {
  SetActive(quitPanel, false);
}

void LevelsManager::OnQuitYesButton() {
  runtime().Quit();
}

void LevelsManager::OnQuitButton() {
  runtime().Quit();
}

void LevelsManager::CloseDailyRewardsButton() {
  SetActive(dailyRewardPanel, false);
}

void LevelsManager::RateUs() {
  platform::OpenAddress(runtime(), rateUsAddress);
}

void LevelsManager::MoreGames() {
  platform::OpenAddress(runtime(), moreGamesAddress);
}

// --- name and cash ---------------------------------------------------------------------

void LevelsManager::CheckPlayerName() {
  // SavePlayerName replaces a blank entry with the default name, so one answer is enough to stop
  // this prompt.
  if (IsBlank(runtime().save().GetString(savekeys::kPlayerName))) {
    SetActive(enterYourNamePanel, true);
  }
}

void LevelsManager::SavePlayerName(const std::string& name_) {
  platform::SaveStore& save = runtime().save();
  const std::string name = IsBlank(name_) ? kDefaultPlayerName : name_;
  save.SetString(savekeys::kPlayerName, name);
  if (GameManager* session = GameManager::instance()) session->playerName = name;
}

void LevelsManager::DoubleCashOnRewardedAd() {
  GlobalEventsListner* listener = GlobalEventsListner::instance();
  if (listener == nullptr) return;
  // Captures nothing and asks for the runtime when the video ends, since the menu may be gone by
  // then.
  listener->CallRewardedVideo([] {
    platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
    if (runtime == nullptr) return;
    platform::SaveStore& save = runtime->save();
    // Read only now, so the balance at the end of the video is what doubles: 300 becomes 600,
    // while 2,000,000,000 stops at the int32 limit of 2,147,483,647.
    const int32_t cash = save.GetInt(savekeys::kCash);
    // A full account stays full instead of wrapping into a debt.
    save.SetInt(savekeys::kCash, SaturatingAdd(cash, cash));
  });
}

}  // namespace game
