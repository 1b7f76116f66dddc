#pragma once
// The steps of the scripted menu run (see MenuRun). Each step presses the
// buttons a player would, then checks what the game's rules say follows:
// the shown panels, the stored keys, the cash and the car's paint.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/autoplay/MenuPlayer.h"
#include "app/autoplay/MenuRun.h"
#include "core/CatalogueEnums.h"
#include "platform/core/Color.h"
#include "platform/device/LocalClock.h"

namespace platform {
class Runtime;
}

namespace game {
class VehicleSelectionScript;
struct VehicleSetting;
}  // namespace game

namespace game::autoplay {

class MenuScript {
 public:
  MenuScript(platform::Runtime& runtime, RecordingSaveStore& store, MenuPlayer& player,
             uint64_t seed)
      : runtime_(runtime), store_(store), player_(player), seed_(seed) {}

  // Every step in order; a step that could not go on ends the run there.
  std::vector<MenuStepReport> Play();

 private:
  using Body = std::function<bool(MenuStepReport&)>;  // false: the run cannot go on
  bool Step(const std::string& name, const Body& body);
  bool Check(MenuStepReport& report, bool holds, const std::string& what);
  bool Press(MenuStepReport& report, const std::string& name);

  bool Start(MenuStepReport& r);
  bool DailyBonus(MenuStepReport& r);
  bool Name(MenuStepReport& r);
  bool Browse(MenuStepReport& r);
  bool BuyCar(MenuStepReport& r);
  bool Colours(MenuStepReport& r);
  bool PhotoMode(MenuStepReport& r);
  bool UnlockLevel(MenuStepReport& r);
  bool PlayLevel(MenuStepReport& r);
  bool Home(MenuStepReport& r);
  bool Ride(MenuStepReport& r);

  // Browsing: one press of the named arrow, checked against the garage's rules.
  bool BrowseOnce(MenuStepReport& r, const char* arrow, int step);
  bool BrowseTo(MenuStepReport& r, int32_t position);
  bool ChooseLevel(MenuStepReport& r, int32_t levelID, int32_t modeID);
  // The car the garage shows, painted as it is when the garage is left.
  void RememberLook();
  bool CheckDrivenCar(MenuStepReport& r);
  bool WaitForScene(MenuStepReport& r, const char* scene);

  bool Shown(const std::string& name) const { return player_.Shown(name); }
  VehicleSelectionScript* Garage() const;
  int32_t Cash() const;
  bool Owned(int32_t vehicleID) const;

  platform::Runtime& runtime_;
  RecordingSaveStore& store_;
  MenuPlayer& player_;
  uint64_t seed_;
  std::vector<MenuStepReport> reports_;
  platform::LocalClock::TimePoint menuOpened_{};
  int32_t levelToPlay_ = 0;
  AiVehicleTypes levelKind_ = AiVehicleTypes::None;
  int32_t vehicleLeft_ = 0;
  platform::Color paintLeft_;
  platform::Color rimsLeft_;
};

}  // namespace game::autoplay
