// How missions end well: a checkpoint run completed by the session manager,
// and the slow motion at a race finish that opens the success screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "missions/CheckpointRun.h"
#include "missions/SlowmoController.h"
#include "platform/ui/Text.h"
#include "tests/missions/MissionTestScene.h"
#include "world/CustomTimer.h"

namespace {

using game::AiVehicleTypes;
using platform::GameObject;
using testing_support::MissionScene;

// A checkpoint run under way: `collected` checkpoints driven through (each
// switched off as it was collected), the checkpoint panel showing.
struct CheckpointRun {
  // Puts the session into the state of a run in progress without starting one. The cash is noted
  // last, so that later differences hold only what completing the run pays.
  CheckpointRun(AiVehicleTypes type, float timeInSeconds, int32_t required, int collected) {
    s.h.RunFrames(1);  // the screens empty the list at their first tick
    s.mission->AiVehicleType = type;
    s.mission->timeInSeconds = timeInSeconds;
    s.mission->requiredCheckpoints = required;
    s.session->onMissionState = true;
    s.ui->checkpointsStatusPanel->SetActive(true);
    for (int i = 0; i < collected; ++i) Collect();
    cashBefore = s.session->cash;
  }

  // Adds straight to the session's list, so no completion check runs here and a test decides when
  // to call it.
  GameObject& Collect() {
    GameObject& checkpoint = s.h.Create("Checkpoint " + std::to_string(checkpoints.size()));
    checkpoint.SetActive(false);
    checkpoints.push_back(&checkpoint);
    s.session->collectedCheckpoints.push_back(checkpoint);
    return checkpoint;
  }
  // Checkpoints begin switched off, so this counts how many the reset has brought back.
  int ActiveCheckpoints() const {
    int active = 0;
    for (GameObject* c : checkpoints) active += c->activeSelf() ? 1 : 0;
    return active;
  }

  MissionScene s;
  std::vector<GameObject*> checkpoints;
  int32_t cashBefore = 0;
};

TEST(CheckMissionStatus, IsFalseAndChangesNothingUnlessACheckpointRunHasItsCheckpoints) {
  struct Case {
    const char* what;
    AiVehicleTypes type;
    float timeInSeconds;
    int32_t required;
    int collected;
    bool onMission = true;
    bool withMission = true;
  };
  // Each row breaks one condition and meets the others, so a wrong completion points at the rule
  // that failed. The time limit must be above 1 s: exactly 1.0 is refused here, while 1.01
  // completes in the next test.
  for (const Case& c : std::vector<Case>{
           {"race", AiVehicleTypes::RacingVehicles, 300, 2, 5},
           {"police chase", AiVehicleTypes::CopVehicles, 300, 2, 5},
           {"time limit of 1 s", AiVehicleTypes::None, 1.0f, 2, 5},
           {"time limit of 0.5 s", AiVehicleTypes::None, 0.5f, 0, 5},
           {"one checkpoint short", AiVehicleTypes::None, 300, 3, 2},
           {"no mission running", AiVehicleTypes::None, 300, 2, 5, false},
           {"no mission recorded", AiVehicleTypes::None, 300, 2, 5, true, false},
       }) {
    SCOPED_TRACE(c.what);
    CheckpointRun run(c.type, c.timeInSeconds, c.required, c.collected);
    run.s.session->onMissionState = c.onMission;
    // Cleared only now, after the run has been built.
    if (!c.withMission) run.s.session->selectedMission_.reset();

    EXPECT_FALSE(run.s.session->CheckMissionStatus());
    EXPECT_EQ(c.onMission, run.s.session->onMissionState);
    // Longer than the 1.5 s before checkpoints return and the 2 s before the panel opens, so a
    // delayed effect would show too.
    run.s.h.RunSeconds(4.0f);
    EXPECT_FALSE(run.s.ui->successPanel->activeSelf());
    EXPECT_TRUE(run.s.ui->checkpointsStatusPanel->activeSelf());
    EXPECT_EQ(run.cashBefore, run.s.session->cash);
    EXPECT_EQ(static_cast<size_t>(c.collected), run.s.session->collectedCheckpoints.size());
    EXPECT_EQ(0, run.ActiveCheckpoints());
  }
}

TEST(CheckMissionStatus, CompletesTheRunThenReactivatesTheCheckpointsOneAFrameAndEmptiesTheList) {
  struct Case {
    const char* what;
    float timeInSeconds;
    int32_t required;
    int collected;
  };
  for (const Case& c : std::vector<Case>{{"exactly the required", 300, 3, 3},
                                         {"more than required", 1.01f, 2, 4},
                                         {"none required", 60, 0, 1}}) {
    SCOPED_TRACE(c.what);
    CheckpointRun run(AiVehicleTypes::None, c.timeInSeconds, c.required, c.collected);
    MissionScene& s = run.s;

    // The start time is copied when the lambda is made, so it has to be made before the status
    // check that sets the waits going.
    auto since = [&, start = s.h.runtime.clock().time] { return s.h.runtime.clock().time - start; };
    EXPECT_TRUE(s.session->CheckMissionStatus());
    EXPECT_FALSE(s.session->onMissionState);
    EXPECT_FALSE(s.ui->checkpointsStatusPanel->activeSelf());
    // The reward varies between 200 and 299, so the amount is taken here and later checks compare
    // with it to rule out a second payment.
    const int32_t earned = s.session->cash - run.cashBefore;
    EXPECT_GE(earned, 200);
    EXPECT_LE(earned, 299);
    EXPECT_FALSE(s.session->CheckMissionStatus()) << "the run is over";
    EXPECT_EQ(run.cashBefore + earned, s.session->cash);

    ASSERT_TRUE(s.h.RunUntil([&] { return run.ActiveCheckpoints() > 0; }, 100));
    EXPECT_NEAR(1.5, since(), 0.025) << "the reset waits 1.5 s";
    // One a frame, with the list kept until every one is back.
    for (int active = 1; active <= c.collected; ++active) {
      EXPECT_EQ(active, run.ActiveCheckpoints());
      EXPECT_EQ(static_cast<size_t>(c.collected), s.session->collectedCheckpoints.size());
      s.h.RunFrames(1);
    }
    EXPECT_EQ(c.collected, run.ActiveCheckpoints());
    EXPECT_TRUE(s.session->collectedCheckpoints.empty());
    EXPECT_FALSE(s.ui->successPanel->activeSelf()) << "the panel waits 2 s";

    ASSERT_TRUE(s.h.RunUntil([&] { return s.ui->successPanel->activeSelf(); }, 100));
    EXPECT_NEAR(2.0, since(), 0.025);
    EXPECT_EQ(run.cashBefore + earned, s.session->cash);
  }
}

// The run's clock is the scene's mission timer: the run starts it with its
// panel and count, and stops it when the screens show how the run went.
TEST(CheckpointRunClock, RunsFromTheStartUntilTheOutcomeShowsWhichTheResultHolds) {
  struct Case {
    const char* what;
    float timeInSeconds;
    bool collected;  // else the clock runs out
    const char* failText;
  };
  for (const Case& c : std::vector<Case>{{"completed", 300.0f, true, ""},
                                         {"out of time", 2.0f, false, "时间到了"}}) {
    SCOPED_TRACE(c.what);
    MissionScene s;
    auto& timer = s.h.Create("Timer").AddComponent<game::CustomTimer>();
    timer.timerText = s.h.Create("Clock").AddComponent<platform::Text>();
    // Links the end of the countdown to the run, which is how the second case comes to fail.
    timer.onFinishTime.AddListener(&game::CheckpointRun::TimeIsUp);
    s.h.RunFrames(1);  // the timer registers
    s.mission->AiVehicleType = AiVehicleTypes::None;
    s.mission->timeInSeconds = c.timeInSeconds;
    s.mission->requiredCheckpoints = 2;
    s.session->onMissionState = true;
    // Stands for the checkpoints not yet collected, which the run switches off when time is up.
    GameObject& left = s.h.Create("Checkpoints");
    s.mission->checkpointRun().checkpoints = left;

    // Comes after the time limit and required count are set, since the timer is expected to hold
    // the mission's limit straight afterwards.
    s.mission->checkpointRun().Start();
    EXPECT_TRUE(timer.timerState);
    EXPECT_EQ(game::TimerType::countDown, timer.timerType);
    EXPECT_EQ(c.timeInSeconds, timer.timeInSeconds);
    EXPECT_TRUE(s.ui->checkpointsStatusPanel->activeSelf());

    if (c.collected) {
      // Goes through the game's own collecting, unlike the helper above, so the second call meets
      // the required two and completes the run by itself.
      for (int i = 0; i < 2; ++i) game::CheckpointRun::Collect(s.h.Create("Checkpoint"));
      EXPECT_FALSE(s.session->onMissionState) << "complete";
      // Stops just short of the 2 s wait for the success panel.
      s.h.RunSeconds(1.9f);
      EXPECT_TRUE(timer.timerState) << "it runs until the success shows";
    } else {
      ASSERT_TRUE(s.h.RunUntil([&] { return !timer.timerState; }, 100));
      EXPECT_FALSE(left.activeSelf()) << "what is left cannot be collected any more";
    }
    // In both cases the run is already decided, but the result changes only when the panel opens.
    EXPECT_EQ(game::MissionOutcome::Running, s.mission->result().outcome);
    GameObject& panel = *(c.collected ? s.ui->successPanel : s.ui->failPanel);
    ASSERT_TRUE(s.h.RunUntil([&] { return panel.activeSelf(); }, 200));
    EXPECT_FALSE(timer.timerState);
    EXPECT_EQ(c.collected ? game::MissionOutcome::Success : game::MissionOutcome::Failure,
              s.mission->result().outcome);
    EXPECT_EQ(s.h.runtime.clock().time, s.mission->result().seconds);
    EXPECT_FALSE(s.mission->result().rank) << "no race";
    EXPECT_EQ(c.failText, s.ui->failText->text);

    // The first outcome shown stays.
    const double shown = s.mission->result().seconds;
    // For the completed run this is a contrary outcome and for the failed one a repeat at a later
    // time; neither may change the stored outcome or its time.
    s.ui->ActiveFailPanel("任务失败");
    s.h.RunSeconds(3.0f);
    EXPECT_EQ(c.collected ? game::MissionOutcome::Success : game::MissionOutcome::Failure,
              s.mission->result().outcome);
    EXPECT_EQ(shown, s.mission->result().seconds);
  }
}

// Records the time scale at each physics step, after the slow motion's own step.
class TimeScaleProbe : public platform::Component {
 public:
  // Keeps a reference, so the vector must outlive the component.
  explicit TimeScaleProbe(std::vector<float>& seen) : seen_(seen) {}
  void OnPhysicsTick() override { seen_.push_back(runtime().clock().timeScale); }

 private:
  std::vector<float>& seen_;
};

TEST(SlowmoController, FinishSlowsTimeBySpeedPerPhysicsSecondThenOpensTheSuccessScreenOnce) {
  // Both vectors are declared before the scene and so are destroyed after it; the probe and the
  // listener inside the scene refer to them.
  std::vector<float> steps;           // time scale after each physics step
  std::vector<float> atRaceComplete;  // time scale when the global race-complete list ran
  MissionScene s;
  s.h.runtime.clock().fixedDeltaTime = 0.02f;
  s.globals->globleEventsData.onCompleteRaceMissions.AddListener(
      [&] { atRaceComplete.push_back(s.h.runtime.clock().timeScale); });
  GameObject& holder = s.h.Create("Slowmo");
  holder.AddComponent<game::SlowmoController>();
  // Added after the controller on the same object, so that it ticks second and sees the scale the
  // controller has just set.
  holder.AddComponent<TimeScaleProbe>(steps);
  EXPECT_EQ(nullptr, game::SlowmoController::instance()) << "registered at its first tick";
  s.h.RunFrames(1);
  game::SlowmoController* slowmo = game::SlowmoController::instance();
  ASSERT_NE(nullptr, slowmo);
  const int32_t cashBefore = s.session->cash;

  // Drops what the probe recorded during the first frame, leaving index 0 to the first slowed
  // step.
  steps.clear();
  slowmo->StartSlowMoComplete(1.5f);
  ASSERT_TRUE(s.h.RunUntil([&] { return !atRaceComplete.empty(); }, 2000));

  // 1.5 x 0.02 s = 0.03 a step, down to the first value below 0.1.
  ASSERT_GE(steps.size(), 31u);
  const size_t slowSteps = steps.size() - 1;  // the last one ends it
  EXPECT_GE(slowSteps, 29u);
  EXPECT_LE(slowSteps, 30u);
  // The first slowed step reads 1 - 0.03 = 0.97 and the thirtieth about 0.10. The small tolerance
  // covers the rounding that builds up over repeated subtraction.
  for (size_t i = 0; i < slowSteps; ++i) {
    EXPECT_NEAR(1.0f - 0.03f * static_cast<float>(i + 1), steps[i], 1e-5f) << "step " << i;
    EXPECT_GE(steps[i], 0.1f) << "step " << i;
  }
  EXPECT_LT(steps[slowSteps - 1] - 0.03f, 0.1f) << "one more step goes below 0.1";
  // The whole list is compared, so this checks both that the listeners ran once and that time was
  // all but stopped, at 0.001, when they did.
  EXPECT_EQ(std::vector<float>{0.001f}, atRaceComplete);
  EXPECT_FALSE(slowmo->slowingDown());

  ASSERT_TRUE(s.h.RunUntil([&] { return s.ui->successPanel->activeSelf(); }, 5));
  EXPECT_EQ(1.0f, s.h.runtime.clock().timeScale) << "the success sequence restores it";
  const int32_t earned = s.session->cash - cashBefore;
  EXPECT_GE(earned, 200);
  EXPECT_LE(earned, 299);
  EXPECT_EQ(earned, s.ui->earnedCash());

  const size_t before = steps.size();
  s.h.RunSeconds(2.0f);
  // Makes sure new steps were recorded; otherwise the loop below would pass without checking
  // anything.
  EXPECT_GT(steps.size(), before);
  for (size_t i = before; i < steps.size(); ++i) EXPECT_EQ(1.0f, steps[i]);
  EXPECT_EQ(1u, atRaceComplete.size());
  EXPECT_EQ(earned, s.session->cash - cashBefore) << "paid once";
}

}  // namespace
