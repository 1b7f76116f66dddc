/*
 * Plays the menu from its opening to a last drive as a fixed list of steps, pressing the real
 * buttons and comparing what the game then shows and stores with what its rules should give. Each
 * step works out the expected outcome from the state before a press, presses, and records any
 * mismatch in its report. The steps share one session and run in order: each begins on the page
 * the one before left open, and some hand on values, such as the level to play and the car's look.
 * A failed check only marks its step, while a step that returns false ends the script.
 */
#include "app/autoplay/MenuScript.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/autoplay/MissionPlay.h"
#include "core/CatalogueEnums.h"
#include "core/GameManager.h"
#include "core/Levels.h"
#include "core/PlayerVehiclesRecord.h"
#include "core/SaveKeys.h"
#include "core/SessionLookups.h"
#include "garage/PinchZoomControl.h"
#include "garage/Specs.h"
#include "garage/VehicleSelectionScript.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/device/LocalClock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"

namespace game::autoplay {
namespace {

constexpr float kSceneSeconds = 30.0f;  // game time a scene may take to open and fill
constexpr float kRideSeconds = 3.0f;    // of driving the car the garage left
constexpr float kLookSeconds = 1.0f;    // the player looks at what a step did
constexpr int32_t kLeastReward = 200;   // a won mission pays 200 to 299
constexpr int32_t kMostReward = 299;
constexpr float kScrollNotches = 5.0f;  // one wheel turn in photo mode
// Colours compares these with the whole text of the garage's statement, so they have to match it
// character for character.
constexpr char kSkinBought[] = "皮肤已应用";
constexpr char kSkinTooExpensive[] = "余额不足，如果你看广告，你可以赚更多的钱";

// A null object or one without a text gives an empty string, so a label that is not shown fails
// the comparison it is used in instead of stopping the run.
std::string TextOf(const platform::GameObject* object) {
  const auto* text = object != nullptr ? object->GetComponentInChildren<platform::Text>() : nullptr;
  return text != nullptr ? text->text : std::string();
}

platform::Color ImageColour(const platform::GameObject* object) {
  const auto* image = object != nullptr ? object->GetComponent<platform::Image>() : nullptr;
  return image != nullptr ? image->color : platform::Color{};
}

platform::Color FirstColour(const std::vector<std::shared_ptr<platform::Material>>& materials) {
  return materials.empty() ? platform::Color{} : materials.front()->color;
}

// Compares exactly, alpha included, with no tolerance. Describe prints three channels to two
// decimals, so two colours that read alike in a note can still differ here.
bool Same(const platform::Color& a, const platform::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

std::string Describe(const platform::Color& c) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
  return text;
}

// The kind of the gameplay scene's mission that a level opens.
AiVehicleTypes KindOfLevel(int32_t levelID) {
  // The level's id is looked up as a mission id. None is the result both for a mission of that
  // kind and for an id that is not listed.
  for (const scene::MissionListing& mission : scene::ListMissions()) {
    if (mission.missionID == levelID) return mission.kind;
  }
  return AiVehicleTypes::None;
}

// A copy of a level's state at the moment the list was made: `unlocked` does not follow a later
// purchase, so checks after one ask Levels again.
struct LevelOffer {
  int32_t id = 0;
  int32_t modeID = 0;
  int32_t price = 0;
  bool unlocked = false;
};

// Lists the levels mode by mode in the menu's order. The price comes from the Specs on the level's
// button; a level without a button or without Specs is listed at price 0.
std::vector<LevelOffer> LevelOffers(const LevelsManager& menu) {
  std::vector<LevelOffer> offers;
  for (const Modes& mode : menu.totalModes) {
    for (const Levels& level : mode.totalLevels) {
      const platform::Button* button = level.levelButton.get();
      const Specs* specs = button != nullptr ? button->gameObject().GetComponent<Specs>() : nullptr;
      offers.push_back({level.id, mode.id, specs != nullptr ? specs->price : 0,
                        Levels().GetMissionUnlockStatus(level.id)});
    }
  }
  return offers;
}

// Whole days from the last claim to `now`, as the daily bonus counts them; nothing before any.
std::optional<int64_t> DaysSinceClaim(const platform::SaveStore& save,
                                      platform::LocalClock::TimePoint now) {
  if (!save.HasKey(savekeys::kDailyBonus)) return std::nullopt;
  const auto last = platform::LocalClock::Parse(save.GetString(savekeys::kDailyBonus));
  if (!last) return std::nullopt;
  // Both steps drop the remainder: 47 hours and 59 minutes count as 47 hours and so as 1 day, and
  // 23 hours and 59 minutes as 0. A stored time that cannot be parsed has already returned
  // nothing, like a missing one.
  return std::chrono::duration_cast<std::chrono::hours>(now - *last).count() / 24;
}

}  // namespace

std::vector<MenuStepReport> MenuScript::Play() {
  // The order is part of the script: browsing leaves the garage open for the purchase, photo mode
  // ends on the main menu where the level step starts, and the ride leaves from the garage. BuyCar
  // stands here twice, the second time with the level's reward in hand.
  const std::vector<std::pair<const char*, bool (MenuScript::*)(MenuStepReport&)>> steps{
      {"menu opens", &MenuScript::Start},
      {"daily bonus", &MenuScript::DailyBonus},
      {"name", &MenuScript::Name},
      {"garage: browse", &MenuScript::Browse},
      {"garage: buy a car", &MenuScript::BuyCar},
      {"garage: colours and rims", &MenuScript::Colours},
      {"garage: photo mode", &MenuScript::PhotoMode},
      {"level: unlock", &MenuScript::UnlockLevel},
      {"level: play", &MenuScript::PlayLevel},
      {"home with the reward", &MenuScript::Home},
      {"garage: buy a car with the reward", &MenuScript::BuyCar},
      {"drive the garage's car", &MenuScript::Ride},
  };
  for (const auto& [name, step] : steps) {
    if (!Step(name, [this, step](MenuStepReport& r) { return (this->*step)(r); })) break;
  }
  return reports_;
}

bool MenuScript::Step(const std::string& name, const Body& body) {
  // Empties the recorder first, so that the report lists only the keys changed from here on.
  store_.TakeChanges();
  MenuStepReport report;
  report.name = name;
  report.seconds = runtime_.clock().time;
  // The pause is skipped when the body gives up. Otherwise it belongs to the step: a key written
  // during that second is reported with it, and a false from the wait ends the script. The report
  // is filed in either case.
  const bool goOn = body(report) && player_.Wait(kLookSeconds);
  report.changes = store_.TakeChanges();
  reports_.push_back(std::move(report));
  return goOn;
}

// Returns the condition itself, so a caller can choose: ignoring the result records the failure
// and goes on, while returning on false ends the step where the rest would make no sense.
bool MenuScript::Check(MenuStepReport& report, bool holds, const std::string& what) {
  if (!holds) {
    report.ok = false;
    report.notes.push_back("FAILED: " + what);
  }
  return holds;
}

bool MenuScript::Press(MenuStepReport& report, const std::string& name) {
  const std::string problem = player_.Press(name);
  return Check(report, problem.empty(), "press " + name + ": " + problem);
}

// Looked up afresh on each call, since the garage belongs to a scene that is left and opened again
// during the script. It can be null; the steps dereference it only after WaitForScene has seen it
// filled.
VehicleSelectionScript* MenuScript::Garage() const {
  return runtime_.FindObjectOfType<VehicleSelectionScript>();
}

int32_t MenuScript::Cash() const {
  return runtime_.save().GetInt(savekeys::kCash);
}

bool MenuScript::Owned(int32_t vehicleID) const {
  return PlayerVehiclesRecord().GetVehicleUnlockStatus(vehicleID);
}

bool MenuScript::WaitForScene(MenuStepReport& r, const char* scene) {
  const bool open = player_.WaitUntil(
      [&] {
        // The name is tested first, so objects of the scene being left do not count. The gameplay
        // scene is filled once the player's vehicle exists; any other name is taken to be a scene
        // with a garage, filled once its current car has a model.
        if (runtime_.scenes().GetActiveScene().name() != scene) return false;
        if (std::string(scene) == "GamePlay") return PlayerVehicleObject() != nullptr;
        const VehicleSelectionScript* garage = Garage();
        return garage != nullptr && garage->currentVehicle.vehicle.get() != nullptr;
      },
      kSceneSeconds);
  return Check(r, open, std::string("\"") + scene + "\" opens and fills");
}

// The garage filled, with what the store already holds from earlier runs.
bool MenuScript::Start(MenuStepReport& r) {
  // Taken before the wait, because DailyBonus later counts the days since the last claim up to
  // this moment and not up to its own start.
  menuOpened_ = platform::LocalClock::Now();
  if (!WaitForScene(r, "MainMenu")) return false;
  const VehicleSelectionScript& garage = *Garage();
  std::string owned;
  for (const VehicleSetting& entry : garage.playerVehicles) {
    if (Owned(entry.vehicleID)) owned += (owned.empty() ? "" : ", ") + entry.name;
  }
  r.notes.push_back("cash " + std::to_string(Cash()) + "; cars owned: " + owned);
  r.notes.push_back("shown: " + garage.currentVehicle.name);
  Check(r, Owned(garage.playerVehicles.front().vehicleID), "the first car is owned");
  // Either panel will do, as the daily reward may open by itself over the menu.
  return Check(r, Shown("MainMenuPanel") || Shown("DailyRewardPanel"), "the main menu is up");
}

bool MenuScript::DailyBonus(MenuStepReport& r) {
  const platform::SaveStore& save = runtime_.save();
  const bool first = !save.HasKey(savekeys::kDailyBonus);
  // The bonus counts the days when the menu opens.
  const std::optional<int64_t> days = DaysSinceClaim(save, menuOpened_);
  // The first claim is allowed at once, a later one after at least one whole day, and neither when
  // the bonus is marked complete. A stored claim time that cannot be read counts as not allowed.
  const bool allowed = save.GetInt(savekeys::kBonusComplete) != savekeys::kFlagSet &&
                       (first || (days && *days >= 1));
  if (Shown("DailyRewardPanel")) {
    r.notes.push_back("the panel opened by itself");
  } else if (!Press(r, "MenuDailyBonusButton")) {
    return false;
  }
  const GUI_DailyBonus_Script* bonus = runtime_.FindObjectOfType<GUI_DailyBonus_Script>();
  if (!Check(r, bonus != nullptr && bonus->rewards.size() >= 7, "seven daily rewards"))
    return false;
  // Two or more days since the last claim start the streak again at day 0; otherwise the stored
  // day is the one to claim. Days run from 0 to 6 and wrap: after day 2 comes 3, after day 6 comes
  // 0.
  const int32_t day = days && *days >= 2 ? 0 : save.GetInt(savekeys::kBonusDay);
  const int32_t next = day == 6 ? 0 : day + 1;
  const int32_t cash = Cash();
  if (!Press(r, "ClaimButton")) return false;
  // A refusal is an expected outcome and not a failure: the step checks that nothing was paid and
  // closes the panel itself, since no notification will do it.
  if (!allowed) {
    r.notes.push_back("claim refused: the last claim was less than a day ago");
    Check(r, Cash() == cash, "a refused claim pays nothing");
    Check(r, !Shown("RewardNotification"), "no reward notification");
    return Press(r, "CloseDailyRewardButton");
  }
  // One claim pays two entries of the list: on day 2 those at 2 and 3, on day 6 those at 6 and 0.
  // The day is printed counting from 1.
  const int32_t paid = bonus->rewards[day].gold + bonus->rewards[next].gold;
  r.notes.push_back("claimed day " + std::to_string(day + 1) + ": " + std::to_string(paid));
  Check(r, Cash() == cash + paid, "the claim pays the day's and the next day's rewards");
  Check(r, save.GetInt(savekeys::kBonusDay) == next, "the streak moves on a day");
  // An empty result does not equal 0, so this also fails when no readable claim time was stored.
  Check(r, DaysSinceClaim(save, platform::LocalClock::Now()) == 0, "the claim's time is now");
  Check(r, TextOf(player_.Find("Amount")) == std::to_string(bonus->rewards[next].gold),
        "the notification shows the next day's reward");
  if (!Press(r, "CloseNotificationButton")) return false;
  return Check(r, !Shown("DailyRewardPanel"), "the panel closes");
}

bool MenuScript::Name(MenuStepReport& r) {
  if (Shown("EnterYourNamePanel")) {
    r.notes.push_back("asked for by the menu");
  } else if (!Press(r, "MenuNameButton")) {
    return false;
  }
  // The seed makes the name, so seed 7 types "Racer7" and the same seed repeats it. The name is
  // then looked for in both the save and the running session.
  const std::string name = "Racer" + std::to_string(seed_);
  const std::string problem = player_.Type("NameField", name);
  // The save button is pressed only when the typing went well, so a wrong name is not stored.
  if (!Check(r, problem.empty(), "type the name: " + problem) || !Press(r, "SaveNameButton")) {
    return false;
  }
  Check(r, runtime_.save().GetString(savekeys::kPlayerName) == name, "the name is stored");
  Check(r, GameManager::instance()->playerName == name, "the session has the name");
  return Check(r, !Shown("EnterYourNamePanel"), "the name panel closes");
}

bool MenuScript::BrowseOnce(MenuStepReport& r, const char* arrow, int step) {
  VehicleSelectionScript& garage = *Garage();
  const int n = static_cast<int>(garage.playerVehicles.size());
  // The inner remainder can be negative in C++, hence the added n: with 5 cars, one step back from
  // car 0 gives -1, then 4. One step on from car 4 gives 5, then 0. The list must not be empty.
  const int expected = ((garage.currentVehicleNumber + step) % n + n) % n;
  // Read before the press, so that a locked car can be shown to have left it alone.
  const int32_t selected = runtime_.save().GetInt(savekeys::kSelectedVehicle);
  if (!Press(r, arrow)) return false;
  const VehicleSetting& shown = garage.playerVehicles[static_cast<size_t>(expected)];
  bool onlyOne = true;
  for (const VehicleSetting& entry : garage.playerVehicles) {
    const platform::GameObject* model = entry.vehicle.get();
    // Each model must be active exactly when it is the expected car's, so a second visible car, a
    // hidden expected one or a missing model all make this false.
    onlyOne = onlyOne && model != nullptr && model->activeSelf() == (&entry == &shown);
  }
  Check(r, garage.currentVehicleNumber == expected,
        std::string(arrow) + " moves to car " + std::to_string(expected + 1));
  Check(r, onlyOne, "only " + shown.name + " is shown");
  if (Owned(shown.vehicleID)) {
    Check(r, Shown("GaragePlayButton") && !Shown("BuyVehicleButton"), "an owned car can be chosen");
    // This last check is also the return value: a wrong stored choice stops the browsing, whereas
    // the button checks above only mark the step.
    return Check(r, runtime_.save().GetInt(savekeys::kSelectedVehicle) == shown.vehicleID,
                 "an owned car becomes the stored choice");
  }
  Check(r, Shown("BuyVehicleButton") && !Shown("GaragePlayButton"), "a locked car is for sale");
  Check(r, TextOf(player_.Find("RequiredCash")) == std::to_string(shown.requiredCash),
        "its price shows");
  return Check(r, runtime_.save().GetInt(savekeys::kSelectedVehicle) == selected,
               "a locked car leaves the choice as it was");
}

bool MenuScript::Browse(MenuStepReport& r) {
  if (!Press(r, "MenuGarageButton") ||
      !Check(r, Shown("VehicleSelectionPanel"), "the garage opens")) {
    return false;
  }
  const int n = static_cast<int>(Garage()->playerVehicles.size());
  // Goes once round forwards, then one more than a full round backwards, then one forwards, so the
  // list wraps both ways and the garage ends on the car it began with. With 5 cars from car 0:
  // five steps on reach 0, six back reach 4, one on reaches 0.
  for (int k = 0; k < n; ++k) {
    if (!BrowseOnce(r, "NextVehicleButton", 1)) return false;
  }
  for (int k = 0; k < n + 1; ++k) {
    if (!BrowseOnce(r, "PreviousVehicleButton", -1)) return false;
  }
  return BrowseOnce(r, "NextVehicleButton", 1);
}

bool MenuScript::BrowseTo(MenuStepReport& r, int32_t position) {
  const int n = static_cast<int>(Garage()->playerVehicles.size());
  // Goes forwards only, wrapping at the end, and gives up after one round: with 5 cars, from 3 to
  // 1 takes three presses, through 4 and 0. Each press is a full BrowseOnce with its checks, and
  // each owned car passed becomes the stored choice.
  for (int k = 0; k < n && Garage()->currentVehicleNumber != position; ++k) {
    if (!BrowseOnce(r, "NextVehicleButton", 1)) return false;
  }
  return Check(r, Garage()->currentVehicleNumber == position, "the garage reaches the car");
}

// The first car of the list not owned yet: bought when the cash allows,
// refused with the notice otherwise; then the car to drive is shown again.
bool MenuScript::BuyCar(MenuStepReport& r) {
  // The first visit finds the garage still open from browsing, the second comes from the main
  // menu.
  if (!Shown("VehicleSelectionPanel") && !Press(r, "MenuGarageButton")) return false;
  const std::vector<VehicleSetting>& list = Garage()->playerVehicles;
  const auto target = std::find_if(list.begin(), list.end(),
                                   [this](const VehicleSetting& e) { return !Owned(e.vehicleID); });
  if (target == list.end()) {
    r.notes.push_back("every car is owned");
  } else {
    // A copy, so the name and price used in the checks are those from before the purchase.
    const VehicleSetting car = *target;
    if (!BrowseTo(r, static_cast<int32_t>(target - list.begin()))) return false;
    const int32_t cash = Cash();
    if (!Press(r, "BuyVehicleButton")) return false;
    // Cash equal to the price is enough: 500 buys a car for 500 and leaves 0.
    if (cash >= car.requiredCash) {
      r.notes.push_back("bought " + car.name + " for " + std::to_string(car.requiredCash));
      Check(r, Owned(car.vehicleID), car.name + " is owned");
      Check(r, Cash() == cash - car.requiredCash, "the price is paid");
      Check(r, GameManager::instance()->selectedPlayerVehicle->id == car.vehicleID,
            "the session drives the car bought");
      // Browsing back onto it makes it the stored choice.
      if (!BrowseOnce(r, "NextVehicleButton", 1) || !BrowseOnce(r, "PreviousVehicleButton", -1)) {
        return false;
      }
    } else {
      r.notes.push_back(car.name + " costs " + std::to_string(car.requiredCash) + ", cash " +
                        std::to_string(cash) + ": refused");
      Check(r, Shown("InsufficientCashText"), "the insufficient-cash notice shows");
      Check(r, !Owned(car.vehicleID) && Cash() == cash, "nothing is bought or paid");
      // Read before going on, so the next pages open without it.
      Check(r,
            player_.WaitUntil([this] { return !Shown("InsufficientCashText"); },
                              VehicleSelectionScript::kInsufficientCashSeconds + kLookSeconds),
            "the notice goes");
    }
  }
  const int32_t chosen = runtime_.save().GetInt(savekeys::kSelectedVehicle);
  if (!BrowseTo(r, chosen)) return false;
  // Noted after the last browsing, so the look kept is that of the car now shown, the one the
  // drive is later compared with.
  RememberLook();
  return true;
}

bool MenuScript::Colours(MenuStepReport& r) {
  if (!Press(r, "CustomizationButton") ||
      !Check(r, Shown("VehicleCustomizationNavigation"), "the paint shop opens") ||
      !Press(r, "BodyColorTab") || !Check(r, Shown("BodyColorUI"), "the swatches show")) {
    return false;
  }
  // BuyCar waits for a refusal's notice to go away, and this holds only because of that wait.
  Check(r, !Shown("InsufficientCashText"), "no notice is left over from the car's page");
  VehicleSelectionScript& garage = *Garage();
  const VehicleSetting& car = garage.currentVehicle;
  // The key joins the car's name and the colour's id, so a colour is bought for one car at a time
  // and the same colour can still be for sale on another.
  auto bought = [&](int32_t id) {
    return runtime_.save().GetInt(savekeys::ComposeKey(car.name, id)) == savekeys::kFlagSet;
  };
  std::vector<PlayerVehicleSkinsData> open;
  for (const PlayerVehicleSkinsData& s : garage.playerVehicleColorSkinsData) {
    if (!bought(s.skinID)) open.push_back(s);
  }
  // Sorted by price so that the back is the dearest, which is only tried on, and the front the
  // cheapest, which is bought if the cash allows. With one colour left, both are the same swatch.
  std::sort(open.begin(), open.end(),
            [](const auto& a, const auto& b) { return a.requiredCash < b.requiredCash; });
  // The garage shows the stored look until a colour is bought.
  platform::Color stored = FirstColour(car.vehicleMaterials.bodyColorMaterials);
  if (open.empty()) {
    r.notes.push_back("every colour is bought for " + car.name);
  } else {
    const int32_t skin = runtime_.save().GetInt(savekeys::kSelectedSkinID);
    const std::string tried = "Swatch " + std::to_string(open.back().skinID);
    if (!Press(r, tried)) return false;
    Check(r,
          Same(FirstColour(car.vehicleMaterials.bodyColorMaterials),
               ImageColour(player_.Find(tried))),
          "a swatch tried paints the car");
    Check(r, Shown("BuySkinButton"), "a colour not bought is for sale");
    Check(r, runtime_.save().GetInt(savekeys::kSelectedSkinID) == skin,
          "trying a colour does not choose it");
    const PlayerVehicleSkinsData cheap = open.front();
    const std::string swatch = "Swatch " + std::to_string(cheap.skinID);
    const int32_t cash = Cash();
    if (!Press(r, swatch) || !Press(r, "BuySkinButton")) return false;
    if (cash >= cheap.requiredCash) {
      r.notes.push_back("bought " + cheap.name + " for " + std::to_string(cheap.requiredCash));
      Check(r, bought(cheap.skinID), "the colour is bought for " + car.name);
      Check(r, runtime_.save().GetInt(savekeys::kSelectedSkinID) == cheap.skinID,
            "the colour bought is the choice");
      Check(r, Cash() == cash - cheap.requiredCash, "the colour is paid for");
      Check(r, TextOf(player_.Find("Statement")) == kSkinBought, "the garage says it is applied");
      // From here on the bought colour is the look to expect; after a refusal the earlier one
      // stays.
      stored = ImageColour(player_.Find(swatch));
    } else {
      Check(r, TextOf(player_.Find("Statement")) == kSkinTooExpensive,
            "the garage says cash is short");
      Check(r, !bought(cheap.skinID) && Cash() == cash, "nothing is bought or paid");
    }
    // Holds after a refusal as well: the colour pressed stays on the car as a preview until the
    // paint shop is left.
    Check(r,
          Same(FirstColour(car.vehicleMaterials.bodyColorMaterials),
               ImageColour(player_.Find(swatch))),
          "the car shows " + cheap.name);
  }
  if (!Press(r, "RimsColorTab") || !Press(r, "Rim 4")) return false;
  Check(r, Same(FirstColour(car.vehicleMaterials.rimMaterials), ImageColour(player_.Find("Rim 4"))),
        "the rims take the colour pressed");
  if (!Press(r, "BodyColorTab") || !Press(r, "CustomizationDoneButton")) return false;
  // This is where a preview has to go: after a refused purchase the car must be back in its
  // earlier paint, after a successful one in the new colour.
  Check(r, Same(FirstColour(car.vehicleMaterials.bodyColorMaterials), stored),
        "leaving the paint shop shows the stored look " + Describe(stored));
  RememberLook();
  return Check(r, Shown("VehicleSelectionNavigation"), "back to the car's page");
}

bool MenuScript::PhotoMode(MenuStepReport& r) {
  VehicleSelectionScript& garage = *Garage();
  if (!Press(r, "PhotoModeButton")) return false;
  const platform::VehicleCamera* camera = garage.vdc_Cam.get();
  Check(r, garage.isPhotoMode && !Shown("VehicleSelectionPanel") && Shown("PhotoModeControls"),
        "photo mode hides the menus");
  // Ends the step on failure, because the zoom checks below read this camera.
  if (!Check(r,
             camera != nullptr && camera->isActiveAndEnabled() &&
                 camera->target.get() == garage.currentVehicle.vehicle.get(),
             "the chase camera follows the car")) {
    return false;
  }
  const float speed = garage.GetComponent<PinchZoomControl>()->speed;
  const float before = camera->minimumFieldOfView;
  player_.Scroll({0.0f, kScrollNotches});
  // Turning the wheel forwards narrows the view by notches times speed, kept within 20 and 40
  // degrees. From 40 at a speed of 0.5, five notches give 40 - 2.5 = 37.5.
  Check(r, camera->minimumFieldOfView == std::clamp(before - kScrollNotches * speed, 20.0f, 40.0f),
        "the wheel zooms in");
  // Turns 500 notches the other way to run into the limit. The range is 20 degrees wide, so this
  // reaches 40 from anywhere in it as long as the speed is at least 0.04.
  player_.Scroll({0.0f, -100.0f * kScrollNotches});
  Check(r, camera->minimumFieldOfView == 40.0f, "the zoom stops at 40 degrees");
  if (!Press(r, "ExitPhotoModeButton")) return false;
  Check(r, !garage.isPhotoMode && Shown("VehicleSelectionPanel"), "photo mode ends");
  if (!Press(r, "GarageBackButton")) return false;
  return Check(r, Shown("MainMenuPanel"), "back to the main menu");
}

// Buttons and panels are found by names built from the ids, such as "Mode 2", "LevelGrid 2" and
// "Level 12". Only the level's card decides the result; a grid that does not show just marks the
// step.
bool MenuScript::ChooseLevel(MenuStepReport& r, int32_t levelID, int32_t modeID) {
  const std::string mode = "Mode " + std::to_string(modeID);
  const std::string level = "Level " + std::to_string(levelID);
  if (!Press(r, mode)) return false;
  Check(r, Shown("LevelGrid " + std::to_string(modeID)), "the mode shows its levels");
  if (!Press(r, level)) return false;
  return Check(r, Shown("LevelDetails " + std::to_string(levelID)), "the level's card opens");
}

// The cheapest locked level the cash can unlock, else one already unlocked.
bool MenuScript::UnlockLevel(MenuStepReport& r) {
  if (!Press(r, "MenuPlayButton") || !Check(r, Shown("ModesPanel"), "the modes open")) return false;
  const LevelsManager* menu = LevelsManager::instance();
  std::vector<LevelOffer> offers = LevelOffers(*menu);
  // The stable sort keeps the menu's order among levels of equal price, so the first locked one
  // found is the cheapest and, among equals, the earliest in the menu.
  std::stable_sort(offers.begin(), offers.end(),
                   [](const LevelOffer& a, const LevelOffer& b) { return a.price < b.price; });
  const int32_t cash = Cash();
  const auto locked =
      std::find_if(offers.begin(), offers.end(), [](const LevelOffer& o) { return !o.unlocked; });
  // The cash must exceed the price here, unlike in the garage: with 500 in hand a level for 500 is
  // not bought, and the other branch expects the video offer for it.
  if (locked != offers.end() && cash > locked->price) {
    if (!ChooseLevel(r, locked->id, locked->modeID)) return false;
    Check(r, Shown("UnlockLevelButton") && !Shown("LevelPlayButton"), "a locked level is for sale");
    if (!Press(r, "UnlockLevelButton")) return false;
    r.notes.push_back("unlocked level " + std::to_string(locked->id) + " for " +
                      std::to_string(locked->price));
    Check(r, Levels().GetMissionUnlockStatus(locked->id), "the level is unlocked");
    Check(r, Cash() == cash - locked->price, "the level is paid for");
    levelToPlay_ = locked->id;
    levelKind_ = KindOfLevel(locked->id);
  } else {
    if (locked != offers.end()) {
      if (!ChooseLevel(r, locked->id, locked->modeID)) return false;
      Check(r, Shown("WatchAdUnlockLevelButton") && !Shown("UnlockLevelButton"),
            "without the cash a locked level offers the video");
    }
    // The last checkpoint run unlocked: the shortest of the missions.
    const LevelOffer* play = nullptr;
    // Takes the highest id among the unlocked levels of kind None, whatever their prices: with 1,
    // 2 and 3 unlocked it is 3. The pointer goes into `offers`, which must not change until the
    // level is chosen.
    for (const LevelOffer& o : offers) {
      if (o.unlocked && KindOfLevel(o.id) == AiVehicleTypes::None &&
          (play == nullptr || o.id > play->id)) {
        play = &o;
      }
    }
    if (!Check(r, play != nullptr, "a checkpoint run is unlocked")) return false;
    levelToPlay_ = play->id;
    levelKind_ = AiVehicleTypes::None;
    r.notes.push_back("no locked level within the cash: level " + std::to_string(play->id) +
                      " again");
    if (!ChooseLevel(r, play->id, play->modeID)) return false;
  }
  Check(r, Shown("LevelPlayButton"), "the level can be played");
  // Checked for both branches, since PlayLevel expects the mission with this id to run.
  return Check(r, runtime_.save().GetInt(savekeys::kCurrentMissionID) == levelToPlay_,
               "the level is the one to play");
}

void MenuScript::RememberLook() {
  // Copies the id and the two colours, because the garage is gone by the time CheckDrivenCar
  // compares them in the gameplay scene. It has to be called again after each change of car or
  // paint.
  const VehicleSetting& car = Garage()->currentVehicle;
  vehicleLeft_ = car.vehicleID;
  paintLeft_ = FirstColour(car.vehicleMaterials.bodyColorMaterials);
  rimsLeft_ = FirstColour(car.vehicleMaterials.rimMaterials);
}

// The car driven is the garage's last choice, painted as the garage left it.
bool MenuScript::CheckDrivenCar(MenuStepReport& r) {
  const GameManager& session = *GameManager::instance();
  platform::GameObject* car = PlayerVehicleObject();
  const platform::Transform* body = car != nullptr ? car->transform().Find("Body") : nullptr;
  const auto* renderer =
      body != nullptr ? body->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
  // A missing car also ends here, as it leaves no body to find, so the wheel below is looked up
  // only on a car that exists.
  if (!Check(r, renderer != nullptr && !renderer->materials.empty(), "the car has a body")) {
    return false;
  }
  const platform::Color paint = renderer->materials.front()->color;
  r.notes.push_back("driving " + session.selectedPlayerVehicle->vehicleName_ + " in " +
                    Describe(paint));
  Check(r, session.selectedPlayerVehicle->id == vehicleLeft_, "the car is the garage's choice");
  Check(r, Same(paint, paintLeft_), "the paint is the garage's " + Describe(paintLeft_));
  // The front left wheel stands for all four; the others are not looked at.
  const auto* wheel = car->transform().Find("FrontLeftWheel/Model/Rim");
  const auto* rims =
      wheel != nullptr ? wheel->gameObject().GetComponent<platform::MeshRenderer>() : nullptr;
  return Check(r, rims != nullptr && Same(rims->materials.front()->color, rimsLeft_),
               "the rims are the garage's " + Describe(rimsLeft_));
}

bool MenuScript::PlayLevel(MenuStepReport& r) {
  if (!Press(r, "LevelPlayButton")) return false;
  Check(r, Shown("LoadingPanel"), "the loading panel shows");
  if (!WaitForScene(r, "GamePlay")) return false;
  const MissionsManager* mission = GameManager::instance()->selectedMission_.get();
  if (!Check(r, mission != nullptr && mission->missionID == levelToPlay_,
             "mission " + std::to_string(levelToPlay_) + " runs")) {
    return false;
  }
  // The result is left unused: a wrong car or paint marks the step as failed, but the level is
  // still played.
  CheckDrivenCar(r);
  // Read before the drive, so that the difference afterwards is what the level paid.
  const int32_t cash = Cash();
  AutoplayOptions options;
  options.mode = ModeOfMission(levelKind_);
  options.level = levelToPlay_;
  options.seed = seed_;
  AutoplayResult result;
  // Drives in the scene the menu opened, with the mode derived from the mission's kind and the
  // run's own seed.
  const bool won = PlayOpenScene(runtime_, options, result);
  r.notes.push_back((won ? "won in " : "lost after ") + std::to_string(result.seconds) + " s");
  if (!Check(r, won, "the autopilot wins the level")) return false;
  // Waits for the success panel before reading the cash for the reward. The result is not checked
  // here; the range check below judges what was paid by then, 200 and 299 included.
  player_.WaitUntil([this] { return Shown("SuccessPanel"); }, kSceneSeconds);
  const int32_t reward = Cash() - cash;
  r.notes.push_back("reward " + std::to_string(reward));
  return Check(r, reward >= kLeastReward && reward <= kMostReward, "the win pays 200 to 299");
}

bool MenuScript::Home(MenuStepReport& r) {
  // Taken before leaving, so that both the stored cash and the menu's label can be compared with
  // it after the scene change.
  const int32_t cash = Cash();
  if (!Press(r, "HomeButton") || !WaitForScene(r, "MainMenu")) return false;
  Check(r, Cash() == cash, "the reward is kept");
  Check(r, TextOf(player_.Find("CashText")) == std::to_string(cash), "the menu shows the cash");
  return Check(r, Shown("MainMenuPanel"), "the main menu is up");
}

bool MenuScript::Ride(MenuStepReport& r) {
  // Starts in the garage, where the second purchase step ended, and goes back through the main
  // menu to free driving.
  if (!Press(r, "GarageBackButton") || !Press(r, "MenuFreeDrivingButton") ||
      !WaitForScene(r, "GamePlay")) {
    return false;
  }
  // Compares with the look noted by the last BuyCar, so a car bought with the reward must be the
  // one driven.
  CheckDrivenCar(r);
  AutoplayOptions options;
  options.mode = PlayMode::Free;
  options.seed = seed_;
  options.maxSeconds = kRideSeconds;
  AutoplayResult result;
  // Free driving ends after three seconds of play, so its outcome is not checked. What counts is
  // the car above and the way back through the pause menu below.
  PlayOpenScene(runtime_, options, result);
  if (!Press(r, "PauseButton") || !Press(r, "HomeButton")) return false;
  return WaitForScene(r, "MainMenu");
}

}  // namespace game::autoplay
