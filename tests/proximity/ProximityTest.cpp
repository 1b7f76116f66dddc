// Proximity activation: the walk that switches objects by their distance from
// the player vehicle, one object a frame, and the extra walkers of long lists.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "proximity/DistanceCalculator.h"
#include "proximity/PlayerVision.h"
#include "tests/support/Harness.h"

namespace {

using game::DistanceCalculator;
using game::PlayerVision;
using platform::GameObject;
using platform::Vec3;
using testing_support::Harness;

constexpr Vec3 kFar(1000.0f, 0.0f, 0.0f);

// The player vehicle at the origin, the component, and the objects it walks.
template <class Kind>
struct World {
  World() {
    player = &h.Create("Player");
    game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_ = player;
    component = &h.Create("Switcher").AddComponent<Kind>();
  }

  void AddObjects(size_t count, const Vec3& at = kFar) {
    for (size_t k = 0; k < count; ++k) {
      GameObject& object = h.Create("Object " + std::to_string(k));
      object.transform().SetPosition(at);
      component->objects.emplace_back(&object);
    }
  }

  // Runs until the start routine has found the player; the first main step has
  // run in that frame.
  void StartWalking() {
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(component->player); }, 400));
  }

  // Indices of the objects now off.
  std::set<size_t> Off() const {
    std::set<size_t> off;
    for (size_t k = 0; k < component->objects.size(); ++k) {
      if (component->objects[k] && !component->objects[k]->activeSelf()) off.insert(k);
    }
    return off;
  }

  // `count` objects at `at`, all on.
  // Switches every object back on and returns those the next frame switches off.
  std::set<size_t> NextFrameHandles() {
    for (auto& object : component->objects) {
      if (object) object->SetActive(true);
    }
    h.RunFrames(1);
    return Off();
  }

  Harness h;
  GameObject* player = nullptr;
  Kind* component = nullptr;
};

// What both components do alike.
template <class Kind>
struct Proximity : ::testing::Test {};

using Kinds = ::testing::Types<DistanceCalculator, PlayerVision>;
class KindNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, DistanceCalculator> ? "DistanceCalculator" : "PlayerVision";
  }
};
TYPED_TEST_SUITE(Proximity, Kinds, KindNames);

std::set<size_t> Range(size_t first, size_t end) {
  std::set<size_t> range;
  for (size_t k = first; k < end; ++k) range.insert(k);
  return range;
}

TYPED_TEST(Proximity, NothingChangesBeforeTheFiveSecondStartWait) {
  World<TypeParam> w;
  w.AddObjects(3);
  w.AddObjects(1, Vec3(1, 0, 0));
  w.component->objects[3]->SetActive(false);
  w.h.RunSeconds(4.9f);
  EXPECT_FALSE(w.component->player);
  EXPECT_TRUE(w.Off() == std::set<size_t>{3});
  w.StartWalking();
  EXPECT_GE(w.h.runtime.clock().time, 5.0 - 1e-6);
  w.h.RunFrames(4);
  EXPECT_EQ(w.Off(), (std::set<size_t>{0, 1, 2}));
}

TYPED_TEST(Proximity, AnObjectIsOnOnlyWhileStrictlyNearerThanMaxDistance) {
  struct Case {
    float maxDistance;
    float at;
    bool on;
  };
  for (const Case& c :
       {Case{150.0f, 150.0f, false}, Case{150.0f, 149.99f, true}, Case{150.0f, 0.0f, true},
        Case{20.0f, 19.0f, true}, Case{20.0f, 21.0f, false}, Case{0.0f, 0.0f, false}}) {
    SCOPED_TRACE(std::to_string(c.maxDistance) + " / " + std::to_string(c.at));
    World<TypeParam> fixture;
    fixture.component->maxDistance = c.maxDistance;
    fixture.AddObjects(1, Vec3(0, 0, c.at));
    fixture.component->objects[0]->SetActive(!c.on);
    fixture.StartWalking();
    EXPECT_EQ(fixture.component->objects[0]->activeSelf(), c.on);
  }
}

TYPED_TEST(Proximity, NinetyNineObjectsAreWalkedOneAFrameWithoutExtraWalkers) {
  World<TypeParam> w;
  w.AddObjects(99);
  w.StartWalking();
  for (size_t k = 1; k < 99; ++k) {
    ASSERT_EQ(w.NextFrameHandles(), std::set<size_t>{k}) << "frame " << k;
  }
  EXPECT_FALSE(w.component->searchState);
  // The next walk begins in the frame the last one ends.
  EXPECT_EQ(w.NextFrameHandles(), std::set<size_t>{0});
  EXPECT_FALSE(w.component->splitLeftHalfState);
  EXPECT_FALSE(w.component->splitLeftQuarter2ndState);
  EXPECT_FALSE(w.component->splitRightHalfState);
  EXPECT_FALSE(w.h.log->Contains("Splited Left Part"));
}

TYPED_TEST(Proximity, AMissingFirstObjectStopsEveryWalkAtOnce) {
  World<TypeParam> w;
  w.AddObjects(120);
  w.h.runtime.Destroy(w.component->objects[0].get());
  w.StartWalking();
  w.h.RunFrames(50);
  EXPECT_TRUE(w.Off().empty());
  EXPECT_TRUE(w.component->searchState);
}

TYPED_TEST(Proximity, AMissingObjectConfinesTheMainWalkToTheObjectsBeforeIt) {
  World<TypeParam> w;
  w.AddObjects(10);
  w.component->objects[6].reset();
  w.StartWalking();
  w.h.RunFrames(30);
  EXPECT_EQ(w.Off(), Range(0, 6));
}

TYPED_TEST(Proximity, ListShorterThanTheWalkStopsItWithAnErrorLine) {
  World<TypeParam> w;
  w.AddObjects(10);
  w.StartWalking();
  w.h.RunFrames(3);
  w.component->objects.resize(5);
  w.h.RunFrames(5);
  EXPECT_EQ(w.h.log->ErrorLines(),
            std::vector<std::string>{"\"Switcher\" has no object 5: its list has 5"});
  w.h.RunFrames(20);
  EXPECT_EQ(w.h.log->ErrorLines().size(), 1u) << "the next walks take the shorter list";
}

TYPED_TEST(Proximity, WalksBeginAgainWhenTheirObjectComesBack) {
  World<TypeParam> w;
  w.AddObjects(10);
  w.StartWalking();
  w.h.RunFrames(3);
  w.component->gameObject().SetActive(false);
  w.h.RunFrames(2);
  w.component->gameObject().SetActive(true);
  EXPECT_TRUE(w.component->searchState);
  EXPECT_EQ(w.NextFrameHandles(), std::set<size_t>{0});
}

// A restart or a change of car releases the player's car and spawns another.
TYPED_TEST(Proximity, AReleasedPlayerCarStopsTheWalksQuietlyAndTheNextCarIsTakenUp) {
  World<TypeParam> w;
  w.AddObjects(120);
  w.StartWalking();
  w.h.RunFrames(5);  // the extra walkers are under way
  w.h.runtime.Destroy(w.player);
  for (auto& object : w.component->objects) object->SetActive(true);
  w.h.RunFrames(30);
  EXPECT_TRUE(w.Off().empty()) << "nothing to measure from";
  EXPECT_TRUE(w.h.log->ErrorLines().empty());
  EXPECT_TRUE(w.component->searchState);

  GameObject& next = w.h.Create("Next");
  game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_ = &next;
  w.h.RunFrames(1);
  EXPECT_EQ(w.component->player.get(), &next);
  w.h.RunFrames(120);
  EXPECT_EQ(w.Off(), Range(0, 120)) << "walked again from the new car";
  EXPECT_TRUE(w.h.log->ErrorLines().empty());
}

struct DistanceCalculatorTest : ::testing::Test, World<DistanceCalculator> {};
struct PlayerVisionTest : ::testing::Test, World<PlayerVision> {};

TEST_F(DistanceCalculatorTest, AHundredObjectsGetTheLeftWalkersAtStepOneAndTheRightAtStepThree) {
  AddObjects(100);
  StartWalking();
  EXPECT_EQ(Off(), std::set<size_t>{0});
  EXPECT_FALSE(h.log->Contains("Splited Left Part")) << "step 0 starts no walker";

  // Step 1 (100 mod 1 = 0): main 1, left half from 0, second quarter from 25.
  EXPECT_EQ(NextFrameHandles(), (std::set<size_t>{0, 1, 25}));
  EXPECT_EQ(h.log->Count("Splited Left Part"), 1);
  EXPECT_TRUE(component->splitLeftHalfState);
  EXPECT_TRUE(component->splitLeftQuarter2ndState);
  EXPECT_FALSE(component->splitRightHalfState);
  // Step 2 (remainder 0): both already run.
  EXPECT_EQ(NextFrameHandles(), (std::set<size_t>{1, 2, 26}));
  EXPECT_EQ(h.log->Count("Splited Left Part"), 1);
  // Step 3 (100 mod 3 = 1): the right half from 50; four objects this frame.
  EXPECT_EQ(NextFrameHandles(), (std::set<size_t>{2, 3, 27, 50}));
  EXPECT_EQ(h.log->Count("Splited Right Part"), 1);
  EXPECT_TRUE(component->splitRightHalfState);
  EXPECT_EQ(NextFrameHandles(), (std::set<size_t>{3, 4, 28, 51}));
}

TEST_F(DistanceCalculatorTest, ExtraWalkersEndAtTheirLimitsAndStartAgainInLaterWalks) {
  AddObjects(100);
  StartWalking();
  h.RunFrames(1);  // step 1
  // The second quarter covers 25 to 49 and ends on the 25th frame after its start.
  h.RunFrames(24);
  EXPECT_TRUE(component->splitLeftQuarter2ndState);
  h.RunFrames(1);
  EXPECT_FALSE(component->splitLeftQuarter2ndState);
  EXPECT_EQ(h.log->Count("Splited Left Quarter 2nd part sate is completed"), 1);
  // The left half covers 0 to 49 and ends on the 50th.
  h.RunFrames(24);
  EXPECT_TRUE(component->splitLeftHalfState);
  h.RunFrames(1);
  EXPECT_FALSE(component->splitLeftHalfState);
  EXPECT_EQ(h.log->Count("Splited Left half sate is completed "), 1);

  // Three whole walks: each logs its end, and each step 1 starts the left walkers again.
  h.RunFrames(3 * 100);
  EXPECT_EQ(h.log->Count("Search Itration"), 3);
  EXPECT_GE(h.log->Count("Splited Left Part"), 4);
  EXPECT_GE(h.log->Count("Splited Right half sate is completed"), 3);
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(DistanceCalculatorTest, TwoHundredObjectsStartTheRightHalfAtStep97) {
  AddObjects(200);
  StartWalking();
  h.RunFrames(96);
  EXPECT_FALSE(component->splitRightHalfState);
  EXPECT_FALSE(h.log->Contains("Splited Right Part"));
  EXPECT_EQ(NextFrameHandles().count(100), 1u) << "200 mod 97 = 6";
  EXPECT_EQ(h.log->Count("Splited Right Part"), 1);
}

TEST_F(DistanceCalculatorTest, AWalkerThatEndsAtOnceCanStartAgain) {
  AddObjects(100);
  component->objects[25].reset();  // the second quarter's first object
  StartWalking();
  h.RunFrames(1);  // step 1
  EXPECT_EQ(h.log->Count("Splited Left Quarter 2nd part sate is completed"), 1);
  EXPECT_FALSE(component->splitLeftQuarter2ndState);
  h.RunFrames(1);  // step 2, remainder 0 again
  EXPECT_EQ(h.log->Count("Splited Left Quarter 2nd part sate is completed"), 2);
}

TEST_F(DistanceCalculatorTest, TheStartRoutineTakesTheVehicleEvenWhenItIsMissing) {
  GameObject& kept = h.Create("Kept");
  component->player = &kept;
  game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_.reset();
  h.RunSeconds(5.1f);
  EXPECT_FALSE(component->player);
}

TEST_F(PlayerVisionTest, TwoHundredObjectsAreRefreshedInBulkOnceThenOnlyByTheMainWalk) {
  AddObjects(200);
  StartWalking();
  // Step 1: the left half (0 to 99) and the second quarter (50 to 99) in this frame.
  EXPECT_EQ(NextFrameHandles(), Range(0, 100));
  EXPECT_TRUE(component->splitLeftHalfState);
  EXPECT_TRUE(component->splitLeftQuarter2ndState);
  EXPECT_FALSE(component->splitRightHalfState);
  for (size_t step = 2; step < 97; ++step) {
    ASSERT_EQ(NextFrameHandles(), std::set<size_t>{step}) << "step " << step;
  }
  // Step 97 (200 mod 97 = 6): the whole right half.
  std::set<size_t> expected = Range(100, 200);
  expected.insert(97);
  EXPECT_EQ(NextFrameHandles(), expected);
  EXPECT_TRUE(component->splitRightHalfState);

  // The next walks: one object a frame, never the bulk again.
  h.RunFrames(102);
  ASSERT_FALSE(component->searchState);
  for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(NextFrameHandles().size(), 1u);
  h.RunFrames(200);
  EXPECT_TRUE(component->splitLeftHalfState) << "never cleared";
  EXPECT_TRUE(h.log->Lines().empty()) << "it logs nothing";
}

TEST_F(PlayerVisionTest, AMissingPlayerEndsTheWalkQuietlyUntilOneIsSet) {
  AddObjects(10);
  StartWalking();
  h.RunFrames(3);
  h.runtime.Destroy(player);
  h.RunFrames(3);
  EXPECT_TRUE(component->searchState);
  EXPECT_TRUE(h.log->ErrorLines().empty());
  const std::set<size_t> before = Off();
  h.RunFrames(20);
  EXPECT_EQ(Off(), before) << "no walk without a player";

  component->player = &h.Create("Next");
  h.RunFrames(10);
  EXPECT_EQ(Off(), Range(0, 10));
}

TEST_F(PlayerVisionTest, TheStartRoutineKeepsItsPlayerWhenTheVehicleIsMissing) {
  GameObject& kept = h.Create("Kept");
  component->player = &kept;
  game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_.reset();
  h.RunSeconds(5.1f);
  EXPECT_EQ(component->player.get(), &kept);
}

}  // namespace
