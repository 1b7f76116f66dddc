#pragma once
// What DistanceCalculator and PlayerVision share: the object list, the walk
// over it that switches each object on while it is nearer the player vehicle
// than maxDistance (one object a frame, without end), and the rule by which
// that walk starts extra walkers over parts of a list of 100 or more. The two
// differ in how the extra walkers run.

#include <cstddef>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/log/Log.h"
#include "platform/tasks/ResumableTask.h"
#include "platform/tasks/Waits.h"

namespace game {

class ProximityActivation : public platform::Component {
 public:
  static constexpr float kStartDelay = 5.0f;  // s of game time before the player is looked up
  static constexpr size_t kSplitFrom = 100;   // lists this long get extra walkers

  std::vector<platform::Ref<platform::GameObject>> objects;  // walked by index
  platform::Ref<platform::GameObject> player;                // set by the start routine
  float maxDistance = 150.0f;                                // objects nearer than this are on
  bool searchState = true;                                   // no main walk is running
  bool splitLeftHalfState = false;
  bool splitRightHalfState = false;
  bool splitLeftQuarter2ndState = false;

  // Starts a main walk unless one is running.
  void StartVisionObjects() {
    if (searchState) StartTask(MainWalk());
  }

  void OnFirstTick() override { StartTask(StartRoutine()); }
  // A released player car (a restart, a change of car) is normal play: the
  // walks stop with it and go on with the car the session spawns next.
  void OnLateTick() override {
    if (!player && lookedUp_) TakeSessionVehicle();
    if (player) StartVisionObjects();
  }
  // The walks end with the object; it walks afresh when it is back.
  void OnDeactivated() override {
    searchState = true;
    WalksStopped();
  }

 protected:
  enum class Split { LeftHalf, LeftQuarter2nd, RightHalf };

  // Switches object k by its distance to the player, who is there.
  void Step(size_t k) {
    platform::GameObject& object = *objects[k];
    const float d =
        platform::Distance(player->transform().position(), object.transform().position());
    object.SetActive(d < maxDistance);
  }

  // Object k is there to step on: in the list, set and not destroyed.
  bool Exists(size_t k) const {
    if (k < objects.size()) return static_cast<bool>(objects[k]);
    platform::log::Error("\"" + name() + "\" has no object " + std::to_string(k) +
                         ": its list has " + std::to_string(objects.size()));
    return false;
  }

  size_t SplitStart(Split split) const {
    const size_t n = objects.size();
    return split == Split::LeftHalf ? 0 : split == Split::LeftQuarter2nd ? n / 4 : n / 2;
  }
  // Whether a walker goes on to index k. The left half keeps the limit it
  // began with; the others read the list's length at every step.
  bool SplitGoesOn(Split split, size_t k, size_t leftHalfLimit) const {
    const size_t n = objects.size();
    const size_t limit = split == Split::LeftHalf    ? leftHalfLimit
                         : split == Split::RightHalf ? n
                                                     : n / 2;
    return k < limit && Exists(k) && player;
  }

  bool& SplitState(Split split) {
    return split == Split::LeftHalf         ? splitLeftHalfState
           : split == Split::LeftQuarter2nd ? splitLeftQuarter2ndState
                                            : splitRightHalfState;
  }

  // The session's player car, as the start routine found it or, once the walks
  // have lost theirs, as it is now (the vehicle may be missing).
  virtual void TakePlayer(const platform::Ref<platform::GameObject>& vehicle) = 0;
  // Runs or starts one extra walker.
  virtual void RunSplit(Split split) = 0;
  virtual void Report(const char* /*line*/) {}
  // The walks' tasks have ended unfinished.
  virtual void WalksStopped() {}

 private:
  platform::ResumableTask<> StartRoutine() {
    co_await platform::WaitSeconds(kStartDelay);
    TakeSessionVehicle();
    lookedUp_ = true;
  }

  void TakeSessionVehicle() {
    const GameManager* session = GameManager::instance();
    if (session != nullptr && session->selectedPlayerVehicle) {
      TakePlayer(session->selectedPlayerVehicle->playerVehicle_);
    }
  }

  // Ends at the index limit, at a missing object, or when the player's car is gone.
  platform::ResumableTask<> MainWalk() {
    const size_t totalObjects = objects.size();
    searchState = false;
    for (size_t i = 0; i < totalObjects && Exists(i) && player; ++i) {
      Step(i);
      if (i != 0 && totalObjects >= kSplitFrom) StartSplits(objects.size() % i);
      co_await platform::NextFrame();
    }
    searchState = true;
    Report("Search Itration");
  }

  // Starts the walkers that the remainder of the list's length by the index calls for.
  void StartSplits(size_t remainder) {
    if (remainder == 0) {
      if (StartSplit(Split::LeftHalf)) Report("Splited Left Part");
      StartSplit(Split::LeftQuarter2nd);
    } else if (remainder == 1 || remainder == 6) {
      if (StartSplit(Split::RightHalf)) Report("Splited Right Part");
    } else if (remainder == 18) {
      if (StartSplit(Split::LeftHalf)) Report("Splited Left Part");
    }
  }

  // Runs the walker unless its state says it is running or has run. The state
  // is set first, so a walker that ends at once leaves it as it should.
  bool StartSplit(Split split) {
    bool& state = SplitState(split);
    if (state) return false;
    state = true;
    RunSplit(split);
    return true;
  }

  bool lookedUp_ = false;  // the start routine has looked for the player's car
};

}  // namespace game
