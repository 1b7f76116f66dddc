// The police chase: the pass over the police vehicles, the vision and escape
// bars it feeds, escape and arrest (each at most once), and the ends of the chase.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/DataLoader.h"
#include "platform/assets/AssetLoader.h"
#include "platform/ui/Slider.h"
#include "tests/missions/MissionTestScene.h"
#include "tests/support/Harness.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using testing_support::MissionScene;

constexpr const char* kBusted = "已被摧毁";

// Police vehicle k stands `distance` from the player on one of the four axes of
// the ground, so that the distance comes out as given.
Vec3 Around(int k, float distance) {
  switch (k % 4) {
    case 0:
      return Vec3(distance, 0, 0);
    case 1:
      return Vec3(-distance, 0, 0);
    case 2:
      return Vec3(0, 0, distance);
    default:
      return Vec3(0, 0, -distance);
  }
}

struct ChaseScene {
  explicit ChaseScene(const std::vector<float>& copDistances, bool withPlayer = true) {
    s.h.runtime.AddModule<platform::AssetLoader>(s.h.runtime);
    s.h.Create("DataLoader").AddComponent<game::DataLoader>();
    s.mission->AiVehicleType = game::AiVehicleTypes::CopVehicles;
    if (withPlayer) s.AddPlayer(Vec3(0, 0, 0));
    for (size_t k = 0; k < copDistances.size(); ++k) {
      cops.push_back(&s.AddCop(Around(static_cast<int>(k), copDistances[k])));
    }
    s.ui->copVisionBar->onValueChanged.AddListener([this](float value) {
      visionFeeds.push_back({frame, value});
    });
    Run(1);  // first ticks: the global events object registers
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++frame;
      s.h.RunFrames(1);
    }
  }
  // From a chase started after the first frame, runs until `passes` passes are over.
  void RunPasses(int passes) {
    Run(startFrame + 2 * static_cast<int>(cops.size()) * passes + 1 - frame);
  }
  void Start() {
    startFrame = frame;
    s.mission->StartCopMission();
  }
  game::PoliceChase& Chase() const { return s.mission->chase(); }
  float Vision() const { return Chase().copVision; }
  float Escape() const { return Chase().copEvade; }
  // The screens' bars show what the chase's meters hold.
  void ExpectBarsMirrorTheMeters() const {
    EXPECT_EQ(Vision(), s.ui->copVisionBar->value());
    EXPECT_EQ(Escape(), s.ui->evadeBar->value());
  }

  struct Feed {
    int frame;
    float value;
  };
  std::vector<Feed> visionFeeds;  // written by the bar: before the scene
  MissionScene s;
  std::vector<GameObject*> cops;
  int frame = 0;
  int startFrame = 0;
};

// --- the two meters --------------------------------------------------------

// A chase alone, one frame run, with frames of 0.02 s over fixed steps of
// 0.01 s, so the two time steps differ.
struct Meters {
  Meters() : h(FineSteps()) {
    mission = &h.Create("Mission").AddComponent<game::MissionsManager>();
    h.RunFrames(1);
  }
  static platform::RuntimeSettings FineSteps() {
    platform::RuntimeSettings settings;
    settings.fixedDeltaTime = 0.01f;
    return settings;
  }
  game::PoliceChase& chase() const { return mission->chase(); }

  testing_support::Harness h;
  game::MissionsManager* mission;
};

// A meter at `start` fed one distance: its value after, and whether it reads full.
struct MeterCase {
  float start;
  float distance;
  float after;
  bool full;
};

// Each case on a fresh chase: the meter set to `start`, then fed once.
void ExpectFeeds(float game::PoliceChase::*meter, bool (game::PoliceChase::*feed)(float),
                 const std::vector<MeterCase>& cases) {
  for (const MeterCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " at " + std::to_string(c.distance) + " m");
    Meters m;
    m.chase().*meter = c.start;
    EXPECT_EQ(c.full, (m.chase().*feed)(c.distance));
    EXPECT_FLOAT_EQ(c.after, m.chase().*meter);
  }
}

TEST(PoliceChaseMeters, VisionRisesBelowTenHoldsFromTenToFifteenAndFallsBeyond) {
  const float dt = 0.02f;
  ExpectFeeds(&game::PoliceChase::copVision, &game::PoliceChase::UpdateCopVision,
              {{5.0f, 9.99f, 5.0f + 3.0f * dt, false},
               {5.0f, 0.0f, 5.0f + 3.0f * dt, false},
               {5.0f, 10.0f, 5.0f, false},
               {5.0f, 15.0f, 5.0f, false},
               {5.0f, 15.01f, 5.0f - dt, false},
               {0.01f, 40.0f, 0.0f, false},
               {0.0f, 40.0f, 0.0f, false},
               {9.7f, 12.0f, 9.7f, true},
               {9.69f, 12.0f, 9.69f, false},
               {9.71f, 20.0f, 9.71f - dt, false},
               {9.99f, 1.0f, 10.0f, true}});
}

TEST(PoliceChaseMeters, EscapeRisesByTwoFixedStepsFromThreeHundredMetres) {
  const float step = 0.01f;
  ExpectFeeds(&game::PoliceChase::copEvade, &game::PoliceChase::UpdateCopEvade,
              {{0.0f, 300.0f, 2.0f * step, false},
               {0.0f, 1000.0f, 2.0f * step, false},
               {3.0f, 299.99f, 3.0f, false},
               {9.69f, 299.0f, 9.69f, false},
               {9.69f, 300.0f, 9.69f + 2.0f * step, true},
               {9.7f, 0.0f, 9.7f, true},
               {9.99f, 300.0f, 10.0f, true}});
  Meters m;
  m.chase().copEvade = 7.0f;
  m.chase().ResetToZeroCopEvade();
  EXPECT_EQ(0.0f, m.chase().copEvade);
}

// --- the passes -------------------------------------------------------------

TEST(PoliceChase, APassTakesTwoFramesPerPoliceVehicleAndFeedsTheVisionBarOnce) {
  for (int count = 1; count <= 3; ++count) {
    SCOPED_TRACE(std::to_string(count) + " police vehicles");
    ChaseScene c(std::vector<float>(static_cast<size_t>(count), 5.0f));
    c.Start();
    EXPECT_TRUE(c.s.mission->isCopMission);
    EXPECT_TRUE(c.s.ui->copStatusPanel->activeSelf());
    EXPECT_EQ(std::vector<std::string>{"global chase start"}, c.s.raised);
    EXPECT_EQ(1, c.s.h.log->Count("Cop distance Calculation"));

    c.RunPasses(5);
    ASSERT_EQ(5u, c.visionFeeds.size());
    float last = 0.0f;
    for (size_t i = 0; i < c.visionFeeds.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(2 * count, c.visionFeeds[i].frame - c.visionFeeds[i - 1].frame);
      }
      EXPECT_NEAR(last + 3.0f * 0.02f, c.visionFeeds[i].value, 1e-5f) << "3 x the frame time";
      last = c.visionFeeds[i].value;
    }
  }
}

TEST(PoliceChase, TheNearestPoliceVehicleMovesTheVisionBar) {
  struct Case {
    std::vector<float> distances;  // the nearest is never the first in the list
    float perPass;
  };
  for (const Case& c : std::vector<Case>{{{200, 9.99f}, 3 * 0.02f},
                                         {{200, 4.0f}, 3 * 0.02f},
                                         {{200, 10.01f}, 0.0f},
                                         {{40, 12.0f}, 0.0f},
                                         {{200, 14.99f}, 0.0f},
                                         {{40, 15.01f}, -0.02f},
                                         {{300, 250}, -0.02f}}) {
    SCOPED_TRACE("nearest " + std::to_string(c.distances[1]));
    ChaseScene chase(c.distances);
    chase.Chase().copVision = 5.0f;
    chase.Start();
    chase.RunPasses(3);
    EXPECT_NEAR(5.0f + 3.0f * c.perPass, chase.Vision(), 1e-4f);
    chase.ExpectBarsMirrorTheMeters();
  }
}

TEST(PoliceChase, AnyPoliceVehicleNearerThan100MetresResetsTheEscapeWhichCountsFromTheSecondPass) {
  struct Case {
    std::vector<float> distances;
    float perPass;  // from the second pass; kReset: back to 0 at once
  };
  constexpr float kReset = -1.0f;
  for (const Case& c : std::vector<Case>{{{400, 99.9f, 500}, kReset},
                                         {{500, 400, 30}, kReset},
                                         {{100.01f, 400}, 2 * 0.02f},
                                         {{299.99f, 500}, 2 * 0.02f},
                                         {{300.01f, 350, 1000}, 3 * 2 * 0.02f},
                                         {{150, 299.99f}, 0.0f}}) {
    SCOPED_TRACE("first " + std::to_string(c.distances[0]) + ", second " +
                 std::to_string(c.distances[1]));
    ChaseScene chase(c.distances);
    chase.Chase().copEvade = 5.0f;
    chase.Start();
    chase.RunPasses(1);
    EXPECT_EQ(c.perPass == kReset ? 0.0f : 5.0f, chase.Escape())
        << "nothing counts in the first pass";
    chase.RunPasses(2);
    if (c.perPass != kReset) {
      EXPECT_NEAR(5.0f + c.perPass, chase.Escape(), 1e-4f);
    }
    chase.RunPasses(4);
    EXPECT_NEAR(c.perPass == kReset ? 0.0f : 5.0f + 3.0f * c.perPass, chase.Escape(), 1e-4f);
    EXPECT_FALSE(chase.s.mission->chase().isEvaded());
    chase.ExpectBarsMirrorTheMeters();
  }
}

// The bars only show the meters: a scene without them still has police that
// see the player, and a player who can get away.
TEST(PoliceChase, WithoutPoliceBarsOnScreenTheChaseStillEndsInArrestOrEscape) {
  struct Case {
    float distance;
    bool busted;
  };
  for (const Case& c : std::vector<Case>{{5.0f, true}, {400.0f, false}}) {
    SCOPED_TRACE(c.busted ? "arrest" : "escape");
    ChaseScene chase({c.distance});
    chase.s.h.runtime.Destroy(&chase.s.ui->copVisionBar->gameObject());
    chase.s.h.runtime.Destroy(&chase.s.ui->evadeBar->gameObject());
    chase.Chase().copVision = 9.6f;
    chase.Chase().copEvade = 9.6f;
    chase.Start();
    chase.RunPasses(5);  // the escape counts from the second pass
    EXPECT_EQ(c.busted, chase.Chase().isBusted());
    EXPECT_EQ(!c.busted, chase.Chase().isEvaded());
    EXPECT_FALSE(chase.s.mission->isCopMission);
  }
}

// Escape counts game time: the pause screen is no way to shake off the police.
TEST(PoliceChase, ThePauseScreenHoldsTheEscapeBar) {
  ChaseScene c({400, 500});
  c.Chase().copEvade = 5.0f;
  c.Start();
  c.RunPasses(2);
  const float before = c.Escape();
  ASSERT_NEAR(5.0f + 2 * 2 * 0.02f, before, 1e-4f) << "the escape is under way";

  c.s.ui->ActivePausePanel();
  c.RunPasses(102);  // 100 passes: 400 frames, 200 feeds of the bar
  EXPECT_NEAR(before, c.Escape(), 200 * 2 * 0.02f * 0.001f + 1e-4f);
  EXPECT_FALSE(c.s.mission->chase().isEvaded());

  c.s.ui->OnResumeButton();
  c.RunPasses(103);
  EXPECT_NEAR(before + 2 * 2 * 0.02f, c.Escape(), 0.01f) << "it goes on after the pause";
}

TEST(PoliceChase, EscapeHappensOnceReleasesThePoliceAndAsksForTheSuccessPanel) {
  ChaseScene c({400});
  c.Chase().copEvade = 9.6f;  // three feeds from full
  const int32_t cashBefore = c.s.session->cash;
  c.Start();
  c.RunPasses(3);
  EXPECT_FALSE(c.s.mission->chase().isEvaded()) << "the first pass does not count";
  c.RunPasses(4);
  ASSERT_TRUE(c.s.mission->chase().isEvaded());
  EXPECT_FALSE(c.s.mission->isCopMission);
  EXPECT_FALSE(c.s.ui->copStatusPanel->activeSelf());
  EXPECT_EQ((std::vector<std::string>{"global chase start", "mission evaded", "global evaded"}),
            c.s.raised);
  const int32_t earned = c.s.session->cash - cashBefore;
  EXPECT_GE(earned, 200);
  EXPECT_LE(earned, 299);
  c.Run(2);
  EXPECT_TRUE(c.s.session->copVehicles.empty()) << "the police vehicles are released";

  c.s.h.RunSeconds(1.8f);
  EXPECT_FALSE(c.s.ui->successPanel->activeSelf());
  c.s.h.RunSeconds(0.3f);
  EXPECT_TRUE(c.s.ui->successPanel->activeSelf());

  // The chase started again with the escape bar still full: no second escape.
  c.cops = {&c.s.AddCop(Around(0, 400))};
  c.s.mission->StartCalculateCopCarsDistance();
  c.Run(20);
  EXPECT_TRUE(c.s.mission->isCopMission);
  EXPECT_EQ(1, std::count(c.s.raised.begin(), c.s.raised.end(), "mission evaded"));
  EXPECT_EQ(1, std::count(c.s.raised.begin(), c.s.raised.end(), "global evaded"));
  EXPECT_EQ(cashBefore + earned, c.s.session->cash);
}

TEST(PoliceChase, ArrestHappensOnceAndShowsTheBustedFailureWithoutTheFailEvents) {
  ChaseScene c({5});
  c.Chase().copVision = 9.6f;  // two rises from full
  c.Start();
  c.RunPasses(1);
  EXPECT_FALSE(c.s.mission->chase().isBusted());
  c.RunPasses(2);
  ASSERT_TRUE(c.s.mission->chase().isBusted());
  EXPECT_FALSE(c.s.mission->isCopMission);
  EXPECT_FALSE(c.s.ui->copStatusPanel->activeSelf());
  EXPECT_EQ((std::vector<std::string>{"global chase start", "mission busted", "global busted"}),
            c.s.raised);

  c.s.h.RunSeconds(2.4f);
  EXPECT_FALSE(c.s.ui->failPanel->activeSelf());
  c.s.h.RunSeconds(0.2f);
  EXPECT_TRUE(c.s.ui->failPanel->activeSelf());
  EXPECT_EQ(kBusted, c.s.ui->failText->text);
  EXPECT_EQ(game::MissionOutcome::Failure, c.s.mission->result().outcome)
      << "the arrest's failure counts, without the fail events";

  // The chase started again with the vision bar still full: no second arrest.
  c.s.mission->StartCalculateCopCarsDistance();
  c.Run(20);
  EXPECT_TRUE(c.s.mission->isCopMission);
  c.s.h.RunSeconds(3.0f);
  EXPECT_EQ((std::vector<std::string>{"global chase start", "mission busted", "global busted"}),
            c.s.raised)
      << "no second arrest and no fail events";
}

TEST(PoliceChase, WithoutAPlayerVehicleOrPoliceVehicleTheChasePassesEndForGood) {
  struct Case {
    const char* what;
    bool playerAtStart;
    bool copAtStart;
    std::function<void(ChaseScene&)> breakChase;  // after the first vision feed
  };
  for (const Case& c : std::vector<Case>{
           {"no police vehicle", true, false, nullptr},
           {"no player vehicle", false, true, nullptr},
           {"police list emptied", true, true,
            [](ChaseScene& chase) { chase.s.session->copVehicles.clear(); }},
           {"player vehicle destroyed", true, true,
            [](ChaseScene& chase) {
              chase.s.h.runtime.Destroy(
                  chase.s.session->selectedPlayerVehicle->playerVehicle_.get());
            }},
       }) {
    SCOPED_TRACE(c.what);
    ChaseScene chase(c.copAtStart ? std::vector<float>{5} : std::vector<float>{}, c.playerAtStart);
    chase.Start();
    EXPECT_EQ(c.playerAtStart, chase.s.mission->isCopMission);
    if (c.breakChase) {
      for (int i = 0; i < 20 && chase.visionFeeds.empty(); ++i) chase.Run(1);
      ASSERT_FALSE(chase.visionFeeds.empty());
      c.breakChase(chase);
    }
    chase.Run(10);  // a pass under way may still end with its feed
    const size_t feeds = chase.visionFeeds.size();
    EXPECT_LE(feeds, c.breakChase ? 2u : 0u);

    if (!chase.s.session->selectedPlayerVehicle->playerVehicle_) chase.s.AddPlayer(Vec3(0, 0, 0));
    chase.s.AddCop(Around(1, 5));
    chase.Run(40);
    EXPECT_EQ(feeds, chase.visionFeeds.size()) << "no pass starts again";
  }
}

}  // namespace
