// What vehicles touch: the finish line, checkpoints, street furniture and the
// multiplier pickups, each met through real contacts and trigger volumes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/GameTags.h"
#include "missions/OnHitHurdle.h"
#include "platform/physics/BoxCollider.h"
#include "tests/missions/HitTestScene.h"

namespace {

using game::OnHitHurdle;
using platform::GameObject;
using platform::RigidbodyConstraints;
using platform::Vec3;
using testing_support::HitScene;

namespace tags = game::tags;

const Vec3 kFinishSize(14, 4, 3);

// --- the finish -------------------------------------------------------------------------

struct Race {
  // Both cars head toward +z with the racer 40 m ahead, so it begins in first place, and 6 m apart
  // sideways, so the player can pass without touching it.
  Race() {
    scene.h.RunFrames(1);
    {
      platform::Runtime::BuildScope scope(scene.h.runtime);
      finish = scene.s.finish;
      finish->SetTag(tags::kFinish);
      auto& box = finish->AddComponent<platform::BoxCollider>();
      box.isTrigger = true;
      box.size = kFinishSize;
      // Half the height of 4, so the trigger reaches from the finish object's own level upward.
      box.center = Vec3(0, 2, 0);
    }
    racer = &scene.AddRacer("Rival", Vec3(-3, 0, -20));
    player = &scene.AddPlayer(Vec3(3, 0, -60));
    HitScene::Body(*player).drag = 0.05f;  // before its first tick: the player's usual drag
    scene.s.mission->StartRaceMission();
    // Shown by hand so that a test can see the finish hide it.
    scene.s.ui->raceStatusPanel->SetActive(true);
    // Tests read ranks as soon as the constructor returns, so the ranking must have had frames to
    // run in.
    scene.h.RunFrames(2);
  }
  // The finish slow motion serves as the sign of the crossing. It holds only while time is being
  // slowed, so tests have to poll it frame by frame.
  bool PlayerCrossed() const { return scene.slowmo->slowingDown(); }

  HitScene scene;
  GameObject* finish = nullptr;
  GameObject* racer = nullptr;
  GameObject* player = nullptr;
};

TEST(Finish, ARacerFinishingFirstFreezesTheRankingAndThePlayerStillWins) {
  Race race;
  game::MissionsManager& mission = *race.scene.s.mission;
  game::NPC_RaceData& tag = race.scene.s.RaceTag(*race.racer);
  ASSERT_EQ(tag.NPC_rank, 1);
  platform::VehicleController& racerCar = race.scene.s.Controller(*race.racer);
  ASSERT_TRUE(racerCar.engineRunning());

  // The racer alone gets a speed; the player waits 40 m behind, so the frozen result can only come
  // from the racer.
  HitScene::Body(*race.racer).SetVelocity(Vec3(0, 0, 20));
  ASSERT_TRUE(race.scene.h.RunUntil([&] { return !mission.race().calculateRaceResult(); }, 100));
  EXPECT_FALSE(racerCar.engineRunning());
  // The racer is braked lightly and rolls on, whereas the player's drag goes to 1.5 at the same
  // line further down.
  EXPECT_EQ(HitScene::Body(*race.racer).drag, 0.2f);
  EXPECT_TRUE(mission.isRaceMission) << "the race goes on for the player";
  EXPECT_FALSE(race.PlayerCrossed());

  // The player gets nearer the finish than the racer rolling on past it, yet
  // the racer's tag keeps the last rank shown.
  HitScene::Body(*race.player).SetVelocity(Vec3(0, 0, 40));
  ASSERT_TRUE(race.scene.h.RunUntil([&] { return race.PlayerCrossed(); }, 200));
  const double crossed = race.scene.GameTime();
  EXPECT_EQ(tag.NPC_rank, 1);
  EXPECT_FALSE(mission.isRaceMission);
  EXPECT_FALSE(race.scene.s.ui->raceStatusPanel->activeSelf());
  EXPECT_EQ(HitScene::Body(*race.player).drag, 1.5f);

  ASSERT_TRUE(race.scene.h.RunUntil([&] { return race.scene.s.ui->successPanel->activeSelf(); }));
  // The braking drag is temporary. The wait ends at the first change away from 1.5, and the next
  // check makes sure that the value from before the finish came back, not some default.
  ASSERT_TRUE(
      race.scene.h.RunUntil([&] { return HitScene::Body(*race.player).drag != 1.5f; }, 500));
  EXPECT_EQ(HitScene::Body(*race.player).drag, 0.05f);
  // Measured on the game clock from the crossing; the tolerance is a little over 0.02 s.
  EXPECT_NEAR(race.scene.GameTime() - crossed, 3.0, 0.021);
}

// What the race came to: the place is the one ranked as the player crossed
// (frozen if a racer had finished first), the outcome once the success shows.
TEST(Finish, TheResultHoldsThePlaceAtTheFinishAndTheSuccessOnceItShows) {
  struct Case {
    const char* what;
    bool racerFinishesFirst;
    int32_t place;
  };
  // In the first case the ranking freezes with the player still behind, giving place 2. In the
  // second the racer never gets a speed, so the player passes it 20 m on from nowhere near the
  // finish and comes in at place 1.
  for (const Case& c : std::vector<Case>{{"the racer finished first", true, 2},
                                         {"the player overtook the standing racer", false, 1}}) {
    SCOPED_TRACE(c.what);
    Race race;
    game::MissionsManager& mission = *race.scene.s.mission;
    if (c.racerFinishesFirst) {
      HitScene::Body(*race.racer).SetVelocity(Vec3(0, 0, 20));
      ASSERT_TRUE(race.scene.h.RunUntil([&] { return !mission.race().calculateRaceResult(); }));
    }
    EXPECT_EQ("2", race.scene.s.ui->playerPositionText->text) << "behind the racer";
    HitScene::Body(*race.player).SetVelocity(Vec3(0, 0, 40));
    ASSERT_TRUE(race.scene.h.RunUntil(
        [&] {
          // Tested before the rank, so that the frame of the crossing itself, in which the place
          // is recorded, is not held to the rule that there is none yet.
          if (race.PlayerCrossed()) return true;
          EXPECT_FALSE(mission.result().rank) << "no place before the finish";
          return false;
        },
        200));
    EXPECT_EQ(std::optional<int32_t>(c.place), mission.result().rank);
    EXPECT_EQ(std::to_string(c.place), race.scene.s.ui->playerPositionText->text)
        << "the place shown as the player crossed";
    // Place and outcome are set at different moments: here the place is known while the mission
    // still counts as running.
    EXPECT_EQ(game::MissionOutcome::Running, mission.result().outcome);

    ASSERT_TRUE(race.scene.h.RunUntil([&] { return race.scene.s.ui->successPanel->activeSelf(); }));
    EXPECT_EQ(game::MissionOutcome::Success, mission.result().outcome);
    // Compared exactly, since the time is to be taken in the very frame in which the panel
    // appears.
    EXPECT_EQ(race.scene.GameTime(), mission.result().seconds);
    EXPECT_EQ(std::optional<int32_t>(c.place), mission.result().rank);
  }
}

TEST(Finish, WithoutARaceRunningThePlayerJustDrivesThrough) {
  Race race;
  race.scene.s.mission->ResetMissionsStuff();
  // At 40 m/s for 2.5 s the car covers a little under 100 m with a drag of 0.05, so from z = -60
  // it ends far beyond the 5 m asked for below.
  HitScene::Body(*race.player).SetVelocity(Vec3(0, 0, 40));
  race.scene.h.RunSeconds(2.5f);
  EXPECT_GT(HitScene::Body(*race.player).position().z, 5.0f) << "it drove through";
  EXPECT_FALSE(race.PlayerCrossed());
  // An unchanged drag shows that the finish did not brake the car.
  EXPECT_EQ(HitScene::Body(*race.player).drag, 0.05f);
}

// --- checkpoints ------------------------------------------------------------------------

struct CheckpointCourse {
  explicit CheckpointCourse(int count) {
    scene.h.RunFrames(1);  // the screens empty the list at their first tick
    for (int i = 0; i < count; ++i) {
      // The volumes stand at z = 20, 40, 60 and so on. Being 3 m deep, they leave 17 m between
      // them, so the car meets them one at a time and in list order.
      checkpoints.push_back(&scene.AddVolume("Checkpoint " + std::to_string(i + 1),
                                             tags::kCheckpoint, Vec3(0, 0, 20.0f * (i + 1)),
                                             kFinishSize));
    }
    player = &scene.AddPlayer(Vec3(0, 0, -5));
    scene.h.RunFrames(1);
  }
  void Drive() { HitScene::Body(*player).SetVelocity(Vec3(0, 0, 25)); }
  // Uses "at least" so that a wait also ends if a checkpoint was counted twice; the test then
  // compares the exact count.
  bool Collected(size_t n) const { return scene.s.session->collectedCheckpoints.size() >= n; }

  HitScene scene;
  std::vector<GameObject*> checkpoints;
  GameObject* player = nullptr;
};

TEST(Checkpoints, ACheckpointRunIsDrivenThroughOneByOneAndCompletes) {
  CheckpointCourse course(3);
  game::MissionsManager& run = *course.scene.s.mission;
  // The run is set up by its fields instead of being started: no opponents, a required count, and
  // the session on a mission.
  run.AiVehicleType = game::AiVehicleTypes::None;
  run.requiredCheckpoints = 3;
  course.scene.s.session->onMissionState = true;
  game::UiManager& ui = *course.scene.s.ui;
  course.Drive();

  for (size_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(course.scene.h.RunUntil([&] { return course.Collected(n); }, 100));
    EXPECT_EQ(course.scene.s.session->collectedCheckpoints.size(), n) << "each once";
    // The latest entry must be the checkpoint just reached, which proves the order as well as the
    // count.
    EXPECT_EQ(course.scene.s.session->collectedCheckpoints.back().get(), course.checkpoints[n - 1]);
    EXPECT_FALSE(course.checkpoints[n - 1]->activeSelf());
    EXPECT_EQ(ui.collectedCheckpoints->text, std::to_string(n));
    EXPECT_EQ(ui.requiredCheckpointsText->text, "3");
    // The mission state holds after the first and second checkpoint and drops with the third, the
    // last one required.
    EXPECT_EQ(course.scene.s.session->onMissionState, n < 3);
  }
  const double completed = course.scene.GameTime();
  ASSERT_TRUE(course.scene.h.RunUntil([&] { return ui.successPanel->activeSelf(); }, 200));
  EXPECT_NEAR(course.scene.GameTime() - completed, 2.0, 0.021);
}

TEST(Checkpoints, InFreeDrivingTheyAreCollectedButCompleteNothing) {
  CheckpointCourse course(2);
  // Free driving here means a session without a selected mission; the mission object itself
  // remains in the scene.
  course.scene.s.session->selectedMission_.reset();
  course.scene.s.mission->AiVehicleType = game::AiVehicleTypes::None;
  course.Drive();
  ASSERT_TRUE(course.scene.h.RunUntil([&] { return course.Collected(2); }, 200));
  EXPECT_FALSE(course.checkpoints[0]->activeSelf());
  EXPECT_FALSE(course.checkpoints[1]->activeSelf());
  EXPECT_EQ(course.scene.s.ui->collectedCheckpoints->text, "") << "no mission to show it for";
  // Waits past the 2 s after which a completed run would show its panel.
  course.scene.h.RunSeconds(3.0f);
  EXPECT_FALSE(course.scene.s.ui->successPanel->activeSelf());
}

// --- street furniture -------------------------------------------------------------------

// A piece of furniture standing on a pedestal above the ground, in the path
// of a car gliding at chassis height.
struct Furniture {
  // Builds the piece at the origin, without a car. With `withReset` false the piece has its tag
  // and body but no reset component, and `reset` stays null.
  explicit Furniture(const char* tag, bool withReset = true) {
    platform::Runtime::BuildScope scope(scene.h.runtime);
    auto ground = [&](const char* name, const Vec3& centre, const Vec3& size) {
      GameObject& o = scene.h.Create(name);
      o.transform().SetPosition(centre);
      o.AddComponent<platform::BoxCollider>().size = size;
    };
    // The ground's top is at y = -1 and the pedestal fills the metre from there to y = 0. A car
    // gliding at y = 0 therefore clears the ground, and a piece knocked off the pedestal drops
    // away from its first pose.
    ground("Ground", Vec3(0, -1.5f, 0), Vec3(60, 1, 60));
    ground("Pedestal", Vec3(0, -0.5f, 0), Vec3(1.2f, 1, 1.2f));
    piece = &scene.h.Create("Piece");
    piece->SetTag(tag);
    body = &piece->AddComponent<platform::Rigidbody>();
    body->mass = 15.0f;
    auto& box = piece->AddComponent<platform::BoxCollider>();
    box.size = Vec3(1.0f, 1.6f, 0.3f);
    // The box is centred at half its height of 1.6, so the piece's origin is at its foot and rests
    // on the pedestal's top.
    box.center = Vec3(0, 0.8f, 0);
    if (withReset) reset = &piece->AddComponent<OnHitHurdle>();
  }
  // The car comes from 6 m away at 15 m/s.
  void Strike(GameObject& car) {
    scene.h.RunFrames(2);
    // The speed is given last, after the car and the piece have had two frames at rest. At 15 m/s
    // the 6 m between their origins take 0.4 s.
    HitScene::Body(car).SetVelocity(Vec3(0, 0, 15));
  }
  // Valid only for furniture built with its reset component.
  bool Resetting() const { return reset->resetting(); }
  // The frozen rotation marks the short phase after the piece has been put back, which tests use
  // to find that moment.
  bool Frozen() const {
    return HasConstraint(body->constraints, RigidbodyConstraints::FreezeRotation);
  }

  HitScene scene;
  GameObject* piece = nullptr;
  platform::Rigidbody* body = nullptr;
  OnHitHurdle* reset = nullptr;
};

TEST(StreetFurniture, ThePlayerAndRacersKnockOverStreetLightsAndHurdles) {
  for (const char* tag : {tags::kStreetLight, tags::kHurdle}) {
    for (const bool player : {true, false}) {
      SCOPED_TRACE(std::string(tag) + (player ? " by the player" : " by a racer"));
      // A new scene for each pairing, as a piece already struck would still be resetting from the
      // last one.
      Furniture furniture(tag);
      GameObject& car = player ? furniture.scene.AddPlayer(Vec3(0, 0, -6))
                               : furniture.scene.AddRacer("Rival", Vec3(0, 0, -6));
      furniture.Strike(car);
      EXPECT_TRUE(furniture.scene.h.RunUntil([&] { return furniture.Resetting(); }, 50));
    }
  }
}

TEST(StreetFurniture, OnlyTaggedFurnitureWithItsComponentIsReset) {
  {
    // This piece has the component but not the tag; the one below has the tag but not the
    // component.
    Furniture untagged("Untagged");
    untagged.Strike(untagged.scene.AddPlayer(Vec3(0, 0, -6)));
    untagged.scene.h.RunSeconds(1.0f);
    // Proves the contact took place. Without it the next check would also pass if the car had
    // missed.
    EXPECT_GT(untagged.piece->transform().position().z, 1.0f) << "it was hit";
    EXPECT_FALSE(untagged.Resetting());
  }
  Furniture bare(tags::kHurdle, false);
  bare.Strike(bare.scene.AddPlayer(Vec3(0, 0, -6)));
  bare.scene.h.RunSeconds(1.0f);
  EXPECT_GT(bare.piece->transform().position().z, 1.0f) << "it was hit";
  EXPECT_TRUE(bare.scene.h.log->ErrorLines().empty());
}

TEST(StreetFurniture, StandsAgainAtItsFirstHitPoseSevenSecondsLaterFrozenForHalfASecond) {
  Furniture furniture(tags::kHurdle);
  furniture.Strike(furniture.scene.AddPlayer(Vec3(0, 0, -6)));
  HitScene& scene = furniture.scene;
  ASSERT_TRUE(scene.h.RunUntil([&] { return furniture.Resetting(); }, 50));
  const double hit = scene.GameTime();
  // Read in the frame in which the reset is first seen running; the piece must later return to
  // exactly this pose.
  const Vec3 firstHitPosition = furniture.piece->transform().position();
  const platform::Quat firstHitRotation = furniture.piece->transform().rotation();

  scene.h.RunSeconds(3.0f);
  EXPECT_GT(platform::Distance(furniture.piece->transform().position(), firstHitPosition), 1.0f)
      << "knocked away";
  furniture.reset->OnGetHit();  // a hit during the reset starts no other

  ASSERT_TRUE(scene.h.RunUntil([&] { return furniture.Frozen(); }, 500));
  const double putBack = scene.GameTime();
  // Counted from the first hit. Had the extra hit at 3 s restarted the wait, this would come to
  // about 10 s.
  EXPECT_NEAR(putBack - hit, 7.0, 0.021);
  EXPECT_EQ(furniture.piece->transform().position(), firstHitPosition);
  EXPECT_EQ(furniture.piece->transform().rotation(), firstHitRotation);
  ASSERT_TRUE(scene.h.RunUntil([&] { return !furniture.Resetting(); }, 100));
  EXPECT_NEAR(scene.GameTime() - putBack, 0.5, 0.021);
  EXPECT_FALSE(furniture.Frozen());

  // Hit again from elsewhere, it goes back to the same first-hit pose.
  furniture.piece->transform().SetPosition(Vec3(4, 2, 4));
  furniture.reset->OnGetHit();
  ASSERT_TRUE(scene.h.RunUntil([&] { return furniture.Frozen(); }, 500));
  EXPECT_EQ(furniture.piece->transform().position(), firstHitPosition);
}

// --- multiplier pickups -----------------------------------------------------------------

struct Pickups {
  // The three volumes lie on the player's path. The last one carries no pickup tag, to show that
  // the picker goes by tags and not by every trigger it enters.
  Pickups() {
    scene.h.RunFrames(1);
    first = &scene.AddVolume("Pickup 2x", tags::kCoins2x, Vec3(0, 0, 10), Vec3(3));
    second = &scene.AddVolume("Pickup 6x", tags::kCoins6x, Vec3(0, 0, 20), Vec3(3));
    other = &scene.AddVolume("Gate", "Untagged", Vec3(0, 0, 30), Vec3(3));
    player = &scene.AddPlayer(Vec3(0, 0, -5));
    scene.h.RunFrames(1);
    HitScene::Body(*player).SetVelocity(Vec3(0, 0, 10));  // the pickups a second apart
  }
  bool Shown(const platform::Ref<GameObject>& notice) const { return notice->activeSelf(); }

  HitScene scene;
  GameObject* first = nullptr;
  GameObject* second = nullptr;
  GameObject* other = nullptr;
  GameObject* player = nullptr;
};

TEST(CoinPicker, TwoPickupsWithinFourSecondsBothBringBackTheSecond) {
  Pickups p;
  game::UiManager& ui = *p.scene.s.ui;
  ASSERT_TRUE(p.scene.h.RunUntil([&] { return !p.first->activeSelf(); }, 200));
  const double tookFirst = p.scene.GameTime();
  EXPECT_TRUE(p.Shown(ui.Coins2xImage));
  EXPECT_TRUE(p.Shown(ui.Coins2xPartical));
  // The second pickup has not been reached yet, so its notice must still be hidden.
  EXPECT_FALSE(p.Shown(ui.Coins6xImage));

  ASSERT_TRUE(p.scene.h.RunUntil([&] { return !p.second->activeSelf(); }, 200));
  // 10 m at 10 m/s. The tolerance is wider than for the timers because this interval depends on
  // the car's motion.
  EXPECT_NEAR(p.scene.GameTime() - tookFirst, 1.0, 0.1);
  EXPECT_TRUE(p.Shown(ui.Coins6xImage));
  EXPECT_TRUE(p.Shown(ui.Coins2xImage)) << "notices stay until a timer hides them all";

  // The first pickup's sparkle timer hides the sparkle of both.
  ASSERT_TRUE(p.scene.h.RunUntil([&] { return !p.Shown(ui.Coins2xPartical); }, 200));
  // 2 s after the first pickup, though the second was taken only about 1 s before.
  EXPECT_NEAR(p.scene.GameTime() - tookFirst, 2.0, 0.021);

  // Its return timer brings back the pickup taken last, and the time scale is normal again.
  p.scene.h.RunSeconds(1.5f);
  // Set about 3.5 s after the first pickup, shortly before the return timer ends, so that the
  // check for 1.0 below shows the timer resetting the scale.
  p.scene.h.runtime.clock().timeScale = 0.5f;
  ASSERT_TRUE(p.scene.h.RunUntil([&] { return p.second->activeSelf(); }, 200));
  // Four seconds from the first pickup. A wait counted from the second would end at about 5 s.
  EXPECT_NEAR(p.scene.GameTime() - tookFirst, 4.0, 0.021);
  EXPECT_EQ(p.scene.h.runtime.clock().timeScale, 1.0f);
  for (const auto* notice : {&ui.Coins2xImage, &ui.Coins4xImage, &ui.Coins6xImage, &ui.Coins8xImage,
                             &ui.Coins10xImage}) {
    EXPECT_FALSE(p.Shown(*notice));
  }
  EXPECT_FALSE(p.first->activeSelf());

  // Runs well past the end of the second pickup's own timer, so that one has had its chance to
  // bring the first pickup back too.
  p.scene.h.RunSeconds(5.0f);
  EXPECT_TRUE(p.second->activeSelf());
  EXPECT_FALSE(p.first->activeSelf()) << "nothing brings the first one back";
  EXPECT_TRUE(p.other->activeSelf()) << "other volumes are no pickups";
}

}  // namespace
