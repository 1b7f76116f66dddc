// Opponents' health: damage per hit, death once, the health bar shown after
// each hit, the police car's release and the destroyed count that can win a
// chase, and what ramming a police car does at speed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/NPC_Status.h"
#include "platform/ui/Slider.h"
#include "tests/missions/HitTestScene.h"

namespace {

using game::NPC_Status;
using platform::GameObject;
using platform::Vec3;
using testing_support::HitScene;

// An opponent with a health bar and an onDead that counts.
struct Opponent {
  // The fields are filled in after the component is added, and the health is taken from maxHealth
  // at the first tick, so a test runs a frame before its first hit.
  explicit Opponent(HitScene& scene, int32_t maxHealth = 100) : scene(scene) {
    platform::Runtime::BuildScope build(scene.h.runtime);
    GameObject& car = scene.h.Create("Opponent");
    status = &car.AddComponent<NPC_Status>();
    status->NPC_data.maxHealth = maxHealth;
    GameObject& bar = scene.h.Create("HealthBar", &car.transform());
    // Hidden at the start, so a bar that shows later was switched on by a hit.
    bar.SetActive(false);
    slider = &bar.AddComponent<platform::Slider>();
    status->NPC_data.healthSlider = slider;
    // The listener holds this, so an Opponent has to stay where it was built for as long as hits
    // can kill it.
    status->events.onDead.AddListener([this] { ++deaths; });
  }
  bool BarShown() const { return slider->gameObject().activeSelf(); }

  // Held by reference: the scene has to be declared before the Opponent and outlive it.
  HitScene& scene;
  NPC_Status* status = nullptr;
  platform::Slider* slider = nullptr;
  int deaths = 0;
};

TEST(NPC_Status, TakesItsHealthAtTheFirstTickAndDiesOnceAtZero) {
  // Declared before the scene so that it outlives the listener that writes to it.
  int deaths = 0;
  HitScene scene;
  Opponent opponent(scene);
  opponent.status->events.onDead.AddListener([&] { ++deaths; });
  scene.h.RunFrames(1);
  EXPECT_EQ(opponent.slider->maxValue(), 100.0f);
  EXPECT_EQ(opponent.slider->value(), 100.0f);

  // Nine hits at the default damage of 10 leave 100 - 90 = 10, one hit short of death.
  for (int hit = 1; hit <= 9; ++hit) opponent.status->ApplyDamage();
  EXPECT_EQ(opponent.slider->value(), 10.0f);
  EXPECT_FALSE(opponent.status->NPC_data.isDead);
  EXPECT_EQ(deaths, 0);

  opponent.status->ApplyDamage();  // the tenth
  EXPECT_EQ(opponent.slider->value(), 0.0f);
  EXPECT_TRUE(opponent.status->NPC_data.isDead);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(scene.h.log->Count("Dead count"), 1);

  // A hit on a dead vehicle must neither raise onDead nor log again; the counts stay at the tenth
  // hit's values.
  opponent.status->ApplyDamage();  // the eleventh
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(scene.h.log->Count("Dead count"), 1);
  EXPECT_TRUE(opponent.BarShown()) << "a dead vehicle still shows its bar when hit";
}

TEST(NPC_Status, AnotherHealthAndDamageSetTheNumberOfHits) {
  struct Case {
    int32_t maxHealth;
    float damage;
    int hitsToDie;
  };
  // 30 falls to 0 in exactly three hits of 10. 100 at 15 a hit still has 10 left after six, so the
  // seventh overshoots zero, and 5 is overshot by the first hit.
  for (const Case& c : std::vector<Case>{{30, 10.0f, 3}, {100, 15.0f, 7}, {5, 10.0f, 1}}) {
    SCOPED_TRACE(c.maxHealth);
    HitScene scene;
    Opponent opponent(scene, c.maxHealth);
    opponent.status->NPC_data.damage = c.damage;
    scene.h.RunFrames(1);
    // Stops one hit short; with hitsToDie at 1 no hit lands here and the check below covers only
    // the first frame.
    for (int hit = 1; hit < c.hitsToDie; ++hit) opponent.status->ApplyDamage();
    EXPECT_EQ(opponent.deaths, 0);
    opponent.status->ApplyDamage();
    EXPECT_EQ(opponent.deaths, 1);
  }
}

TEST(NPC_Status, WithoutAHealthBarHitsDoNothing) {
  // The bar can be missing in two ways: its object destroyed while the status still refers to it,
  // or the reference itself cleared.
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "bar destroyed" : "no bar");
    HitScene scene;
    Opponent opponent(scene);
    scene.h.RunFrames(1);
    if (destroyed) {
      scene.h.runtime.Destroy(&opponent.slider->gameObject());
    } else {
      opponent.status->NPC_data.healthSlider.reset();
    }
    // Twelve hits would take 120 from a health of 100, so a vehicle still alive shows that no
    // damage was counted.
    for (int hit = 0; hit < 12; ++hit) opponent.status->ApplyDamage();
    EXPECT_EQ(opponent.deaths, 0);
    EXPECT_FALSE(opponent.status->NPC_data.isDead);
  }
}

TEST(NPC_Status, ShowsTheHealthBarForTwoSecondsAfterTheLatestHit) {
  HitScene scene;
  Opponent opponent(scene);
  scene.h.RunFrames(1);
  EXPECT_FALSE(opponent.BarShown());

  opponent.status->ApplyDamage();
  const double first = scene.GameTime();
  EXPECT_TRUE(opponent.BarShown());
  ASSERT_TRUE(scene.h.RunUntil([&] { return !opponent.BarShown(); }, 200));
  // The bar can only go at a frame, so the tolerance is just over one 0.02 s frame.
  EXPECT_NEAR(scene.GameTime() - first, 2.0, 0.021);

  // A second hit a second after the first keeps it up for two more.
  opponent.status->ApplyDamage();
  const double second = scene.GameTime();
  scene.h.RunSeconds(1.0f);
  opponent.status->ApplyDamage();
  const double third = scene.GameTime();
  ASSERT_TRUE(scene.h.RunUntil([&] { return !opponent.BarShown(); }, 300));
  // Had the later hit not restarted the wait, the bar would have gone 2 s after the earlier one;
  // here it lasts about 1 + 2 = 3 s.
  EXPECT_GT(scene.GameTime() - second, 2.9);
  EXPECT_NEAR(scene.GameTime() - third, 2.0, 0.021);
}

TEST(NPC_Status, RaisesOnEnableEachTimeItIsSwitchedOn) {
  int enabled = 0;
  HitScene scene;
  GameObject& car = scene.h.Create("Opponent");
  // Switched off before the component is added, so the listener is in place before the first
  // enable and the count starts at 0.
  car.SetActive(false);
  car.AddComponent<NPC_Status>().events.onEnable.AddListener([&] { ++enabled; });
  EXPECT_EQ(enabled, 0);
  car.SetActive(true);
  EXPECT_EQ(enabled, 1);
  car.SetActive(false);
  car.SetActive(true);
  EXPECT_EQ(enabled, 2);
}

// A police chase with `cops` police cars spawned through the content loader
// and counted by the screens.
struct Chase {
  explicit Chase(int cops) {
    for (int i = 0; i < cops; ++i) police.push_back(&scene.SpawnCop(Vec3(10.0f * i, 0, 30)));
    // Has to follow the spawning, because it counts the police cars that exist at this point.
    scene.s.ui->UpDateTotalCopCars();
    scene.s.mission->AiVehicleType = game::AiVehicleTypes::CopVehicles;
    // The flag is set by hand instead of through StartCopMission, so the test decides whether a
    // chase counts as running.
    scene.s.mission->isCopMission = true;
    scene.h.RunFrames(1);
  }
  void Destroy(GameObject& cop) {
    NPC_Status& status = HitScene::Status(cop);
    // Ten hits of 10 use up a health of 100. The tenth releases the car, so status must not be
    // used after the loop.
    for (int hit = 0; hit < 10; ++hit) status.ApplyDamage();
  }
  bool SuccessShown() const { return scene.s.ui->successPanel->activeSelf(); }

  HitScene scene;
  std::vector<GameObject*> police;
};

TEST(PoliceHealth, TheLastPoliceCarDestroyedWinsTheChaseTwoSecondsLater) {
  Chase chase(2);
  // Taken before the hits: the reference turns false once the car is gone, while the plain pointer
  // in police would dangle.
  platform::Ref<GameObject> first = chase.police[0];
  ASSERT_EQ(chase.scene.s.ui->totalCopCars, 2);

  chase.Destroy(*chase.police[0]);
  EXPECT_FALSE(first) << "released";
  EXPECT_EQ(chase.scene.s.session->copVehicles.size(), 1u);
  EXPECT_EQ(chase.scene.s.ui->destroyedCopVehiclesText->text, "1");
  EXPECT_EQ(chase.scene.h.log->Count("Dead count"), 1);
  // Longer than the two-second delay of a win, so a panel still hidden means that one car of two
  // is not enough.
  chase.scene.h.RunSeconds(3.0f);
  EXPECT_FALSE(chase.SuccessShown());

  chase.Destroy(*chase.police[1]);
  const double destroyed = chase.scene.GameTime();
  EXPECT_TRUE(chase.scene.s.session->copVehicles.empty());
  EXPECT_EQ(chase.scene.s.ui->destroyedCopVehiclesText->text, "2");
  ASSERT_TRUE(chase.scene.h.RunUntil([&] { return chase.SuccessShown(); }, 200));
  EXPECT_NEAR(chase.scene.GameTime() - destroyed, 2.0, 0.021);
}

TEST(PoliceHealth, TheCountWinsOnlyAfterTheReleaseAndWhileTheChaseRuns) {
  struct Case {
    const char* what;
    bool countBeforeRelease;
    bool chaseRunning;
  };
  for (const Case& c : std::vector<Case>{{"count bound before the release", true, true},
                                         {"chase already lost or escaped", false, false}}) {
    SCOPED_TRACE(c.what);
    Chase chase(1);
    NPC_Status& status = HitScene::Status(*chase.police[0]);
    if (c.countBeforeRelease) {
      // Swaps the order of the listeners: the count now runs while the car is still in the
      // session's list, so the last car destroyed wins nothing.
      status.events.onDead.RemoveAllListeners();
      status.events.onDead.AddListener(&NPC_Status::OnDeadUpdateDestroyedCop);
      status.events.onDead.AddListener([&status] { status.OnDeadReleaseCopVehihcle(); });
    }
    // With the flag off the death still releases the car, but the success panel must stay hidden.
    chase.scene.s.mission->isCopMission = c.chaseRunning;
    chase.Destroy(*chase.police[0]);
    EXPECT_TRUE(chase.scene.s.session->copVehicles.empty());
    chase.scene.h.RunSeconds(3.0f);
    EXPECT_FALSE(chase.SuccessShown());
  }
}

// The player rams a police car standing 3.7 m ahead at a given speed.
struct Ram {
  explicit Ram(float kmh, bool bumper = false) {
    // Set before SpawnCop so that the car is built with the extra part.
    scene.copsWithBumper = bumper;
    cop = &scene.SpawnCop(Vec3(0, 0, 0));
    copRef = cop;
    player = &scene.AddPlayer(Vec3(0, 0, -8));
    // The police car takes its health in these frames, before the player starts to move; Hit
    // compares against that value.
    scene.h.RunFrames(2);
    // Speeds are given in km/h and the body takes m/s: 180 becomes 50.
    HitScene::Body(*player).SetVelocity(Vec3(0, 0, kmh / 3.6f));
  }
  // Until the ram takes health off the police car or releases it.
  bool Hit() {
    const float before = HitScene::Health(*cop);
    // copRef is tested first because a killing hit releases the car, and its health can't be read
    // after that.
    return scene.h.RunUntil([&] { return !copRef || HitScene::Health(*cop) < before; }, 100);
  }

  HitScene scene;
  GameObject* cop = nullptr;
  GameObject* player = nullptr;
  platform::Ref<GameObject> copRef;
};

TEST(PoliceHealth, RammingAboveAHundredThrowsThePoliceCarUp) {
  struct Case {
    float kmh;
    bool thrown;
  };
  for (const Case& c :
       std::vector<Case>{{60.0f, false}, {100.0f, false}, {101.0f, true}, {180.0f, true}}) {
    SCOPED_TRACE(c.kmh);
    Ram ram(c.kmh);
    ASSERT_TRUE(ram.Hit());
    EXPECT_EQ(HitScene::Health(*ram.cop), 90.0f);
    // 5000 N·s on a 1200 kg car that ignores gravity.
    const float rise = HitScene::Body(*ram.cop).velocity().y;
    if (c.thrown) {
      // The impulse over the mass gives 5000 / 1200, about 4.17 m/s upwards.
      EXPECT_NEAR(rise, 5000.0f / 1200.0f, 0.3f);
    } else {
      EXPECT_NEAR(rise, 0.0f, 0.3f);
    }
  }
}

TEST(PoliceHealth, ARamMeetingTwoPartsOfThePoliceCarIsOneHit) {
  Ram ram(60.0f, true);
  ASSERT_TRUE(ram.Hit());
  // Further frames give the second part time to touch; counted separately, it would bring the
  // health to 80 instead of 90.
  ram.scene.h.RunFrames(5);
  EXPECT_EQ(HitScene::Health(*ram.cop), 90.0f);
}

TEST(PoliceHealth, TheLastRamAtSpeedReleasesThePoliceCar) {
  Ram ram(150.0f);
  NPC_Status& status = HitScene::Status(*ram.cop);
  // Nine hits leave 10, so the ram is the killing hit. At 150 it is also fast enough to throw the
  // car that the same hit releases, and the error log must stay empty.
  for (int hit = 0; hit < 9; ++hit) status.ApplyDamage();
  ASSERT_TRUE(ram.Hit());
  EXPECT_FALSE(ram.copRef);
  EXPECT_TRUE(ram.scene.s.session->copVehicles.empty());
  ram.scene.h.RunFrames(5);
  EXPECT_TRUE(ram.scene.h.log->ErrorLines().empty());
}

TEST(PoliceHealth, ACopTaggedCarWithoutAStatusIsLeftAlone) {
  Ram ram(150.0f);
  // Only the status component goes; the car keeps its body and still gets rammed.
  ram.scene.h.runtime.Destroy(&HitScene::Status(*ram.cop));
  // Hit reads the health, which is gone here, so the test waits by time: 150 km/h is about 41.7
  // m/s and covers the 3.7 m gap in roughly 0.09 s.
  ram.scene.h.RunSeconds(0.5f);
  const Vec3 pushed = HitScene::Body(*ram.cop).velocity();
  EXPECT_GT(pushed.z, 5.0f) << "the cars met";
  EXPECT_NEAR(pushed.y, 0.0f, 0.3f) << "not thrown";
}

}  // namespace
