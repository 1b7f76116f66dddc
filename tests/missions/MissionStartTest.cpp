// The start of a race or chase: the countdown that holds the vehicles, and the
// top speeds given to the opponents and the player.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/missions/MissionTestScene.h"

namespace {

using game::MissionsManager;
using platform::GameObject;
using platform::Vec3;
using platform::VehicleController;
using testing_support::MissionScene;

// A player, two racers and two police vehicles, the opponents spawned held.
struct StartScene {
  // Racers stand at x = 10 and 20 and the police at -10 and -20, clear of the player at the
  // origin. One frame then runs, so a test starts from a scene that has already ticked.
  StartScene() {
    player = &s.AddPlayer(Vec3(0, 0, 0));
    for (int i = 0; i < 2; ++i) {
      racers.push_back(&s.AddRacer("Racer", Vec3(10.0f * static_cast<float>(i + 1), 0, 0)));
      cops.push_back(&s.AddCop(Vec3(-10.0f * static_cast<float>(i + 1), 0, 0)));
    }
    s.h.RunFrames(1);
  }

  // Owns the objects that the pointers below refer to, so they are valid only as long as this
  // scene.
  MissionScene s;
  GameObject* player;
  std::vector<GameObject*> racers;
  std::vector<GameObject*> cops;
};

// Runs both start methods through a member pointer over the same scene. A race must free the
// racers and a chase the police, while the other group is watched for the whole run to catch a
// start that frees everyone.
TEST(MissionStart, ThreeCountdownImagesHoldThePlayerForThreeSecondsThenReleaseTheOpponents) {
  struct Case {
    const char* what;
    void (MissionsManager::*start)();
    bool racersReleased;
  };
  for (const Case& c :
       std::vector<Case>{{"race", &MissionsManager::StartRaceMissionCounter, true},
                         {"chase", &MissionsManager::StartCopMissionCounter, false}}) {
    SCOPED_TRACE(c.what);
    StartScene scene;
    MissionScene& s = scene.s;
    auto accepts = [&](const std::vector<GameObject*>& vehicles) {
      bool all = true;
      for (GameObject* v : vehicles) all = all && s.Controller(*v).acceptsInput;
      return all;
    };
    // Not the opposite of accepts: with one of two vehicles released both return false, so a
    // partial release fails the checks before and after the three seconds alike.
    auto noneAccepts = [&](const std::vector<GameObject*>& vehicles) {
      for (GameObject* v : vehicles) {
        if (s.Controller(*v).acceptsInput) return false;
      }
      return true;
    };
    const std::vector<GameObject*>& released = c.racersReleased ? scene.racers : scene.cops;
    const std::vector<GameObject*>& kept = c.racersReleased ? scene.cops : scene.racers;
    // AddPlayer leaves the player accepting input. Without this check, the refusal expected after
    // the start call could have been there all along.
    ASSERT_TRUE(s.Controller(*scene.player).acceptsInput);

    (s.mission->*c.start)();
    EXPECT_FALSE(s.Controller(*scene.player).acceptsInput);
    EXPECT_TRUE(s.ui->raceCounterImages[0]->gameObject().activeSelf());

    const float frame = s.h.frameSeconds;
    for (int f = 1; f <= 200; ++f) {  // 4 s
      s.h.RunFrames(1);
      const float t = static_cast<float>(f) * frame;
      SCOPED_TRACE("t = " + std::to_string(t));
      int activeImages = 0;
      for (size_t i = 0; i < 3; ++i) {
        const bool active = s.ui->raceCounterImages[i]->gameObject().activeSelf();
        activeImages += active ? 1 : 0;
        const float from = static_cast<float>(i);
        // Edges get a margin of 1.5 frames, because a switch may land a frame early or late. At
        // 0.02 s a frame that is 0.03 s: image 1 must show between 1.03 and 1.97 s, must be off
        // before 0.97 and after 2.03 s, and may be either in between.
        if (t > from + 1.5f * frame && t < from + 1.0f - 1.5f * frame) {
          EXPECT_TRUE(active) << i;
        }
        if (t < from - 1.5f * frame || t > from + 1.0f + 1.5f * frame) {
          EXPECT_FALSE(active) << i;
        }
      }
      // Holds inside the margins too: at a handover there may briefly be no image, but not two.
      EXPECT_LE(activeImages, 1);
      if (t < 3.0f - 1.5f * frame) {
        EXPECT_FALSE(s.Controller(*scene.player).acceptsInput);
        EXPECT_TRUE(noneAccepts(released));
      }
      // Player and opponents share one limit, so all of them must be free by 3.03 s and remain so
      // until the run ends at 4 s.
      if (t > 3.0f + 1.5f * frame) {
        EXPECT_TRUE(s.Controller(*scene.player).acceptsInput);
        EXPECT_TRUE(accepts(released));
      }
      EXPECT_TRUE(noneAccepts(kept)) << "the other copy's opponents stay held";
    }
  }
}

// The gear ratios a controller of this build has for `kmh`.
std::vector<float> GearsFor(MissionScene& s, float kmh) {
  // Takes the expected ratios from a real controller, so the tests carry no gear formula of their
  // own. The car stands 500 units away from the others, and its ratios are copied out before it is
  // destroyed.
  VehicleController& reference = s.AddVehicle("Reference", Vec3(0, 0, -500));
  reference.maximumSpeed = kmh;
  reference.InitGears();
  std::vector<float> ratios = reference.gearRatios();
  s.h.runtime.Destroy(&reference.gameObject());
  return ratios;
}

TEST(MissionSpeeds, EveryOpponentGetsATopSpeedFromTheBaseToNineAboveAndRebuiltGears) {
  for (int32_t base : {150, 90}) {
    SCOPED_TRACE("aiVehiclesSpeed " + std::to_string(base));
    MissionScene s;
    GameObject& player = s.AddPlayer(Vec3(0, 0, 0));
    std::vector<GameObject*> opponents;
    for (int i = 0; i < 25; ++i) {
      const float x = 12.0f * static_cast<float>(i + 1);
      opponents.push_back(&s.AddRacer("Racer", Vec3(x, 0, 0)));
      opponents.push_back(&s.AddCop(Vec3(-x, 0, 0)));
    }
    // Expected ratios by top speed, for base 150 the keys 150 to 159. The range checks below come
    // before the lookup, since indexing a map with an unknown key would add an empty entry.
    std::map<int32_t, std::vector<float>> gears;
    for (int32_t kmh = base; kmh <= base + 9; ++kmh)
      gears[kmh] = GearsFor(s, static_cast<float>(kmh));
    ASSERT_NE(gears[base], gears[base + 9]) << "the ratios follow the top speed";
    s.h.RunFrames(1);
    s.mission->aiVehiclesSpeed = base;

    std::set<int32_t> seen;
    // Calling again also shows that speeds are drawn afresh from the base: if a call added to the
    // last top speed, later rounds would soon pass base + 9.
    for (int call = 0; call < 4; ++call) {
      s.mission->SetAiVehiclesSpecs();
      for (GameObject* vehicle : opponents) {
        const VehicleController& car = s.Controller(*vehicle);
        const float top = car.maximumSpeed;
        // Checked before the cast, which would turn 152.7 into 152 and hide the fraction.
        ASSERT_EQ(std::floor(top), top) << "whole km/h";
        const auto kmh = static_cast<int32_t>(top);
        ASSERT_GE(kmh, base);
        ASSERT_LE(kmh, base + 9);
        EXPECT_EQ(gears[kmh], car.gearRatios()) << kmh << " km/h";
        seen.insert(kmh);
      }
    }
    // 50 opponents times 4 calls make the 200 draws. If the ten speeds are equally likely, the
    // chance of missing one is below 10 x 0.9^200, less than one in a hundred million.
    EXPECT_EQ(10u, seen.size()) << "200 draws reach every speed, both ends included";
    EXPECT_EQ(170.0f, s.Controller(player).maximumSpeed) << "the player keeps its own";
  }
}

TEST(MissionSpeeds, ThePlayerGetsPlayerVehicleSpeedWithRebuiltGears) {
  for (int32_t kmh : {140, 95}) {
    SCOPED_TRACE(kmh);
    MissionScene s;
    GameObject& player = s.AddPlayer(Vec3(0, 0, 0));
    GameObject& racer = s.AddRacer("Racer", Vec3(20, 0, 0));
    const std::vector<float> expected = GearsFor(s, static_cast<float>(kmh));
    s.h.RunFrames(1);
    s.mission->playerVehicleSpeed = kmh;
    // Shows that the old and wanted ratios differ, so the match after the call can only come from
    // rebuilt gears.
    ASSERT_NE(expected, s.Controller(player).gearRatios()) << "built for 170 km/h";

    s.mission->SetPlayerVehicleSpecs();
    EXPECT_EQ(static_cast<float>(kmh), s.Controller(player).maximumSpeed);
    EXPECT_EQ(expected, s.Controller(player).gearRatios());
    // The racer keeps the speed AddVehicle gave it, so the call reaches the player alone.
    EXPECT_EQ(170.0f, s.Controller(racer).maximumSpeed);
  }
}

}  // namespace
