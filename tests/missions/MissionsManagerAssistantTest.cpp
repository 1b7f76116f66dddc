// Switching between the missions of the gameplay scene, and resetting the
// running one for the next.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/DataLoader.h"
#include "content/DataSpawner.h"
#include "missions/MissionsManagerAssistant.h"
#include "platform/assets/AssetLoader.h"
#include "tests/missions/MissionTestScene.h"

namespace {

using game::MissionsManager;
using game::MissionsManagerAssistant;
using platform::GameObject;
using testing_support::MissionScene;

// The scene's missions, ids 1, 2, 2 and 3, listed in the spawner, beside the
// fixture's own mission (id 2, not listed); no mission is running yet.
struct MissionSwitching {
  MissionSwitching() {
    // MissionScene selects its own mission when built; clearing it gives the "none running" state
    // that the cases start from.
    s.session->selectedMission_.reset();
    auto& spawner = s.h.Create("Spawner").AddComponent<game::DataSpawner>();
    // Two missions share id 2 so that the tests can tell a match by id from a match by object.
    for (int32_t id : {1, 2, 2, 3}) {
      auto& mission = s.h.Create("Mission " + std::to_string(id)).AddComponent<MissionsManager>();
      mission.missionID = id;
      // Filled in step with the spawner's list, so an index here names the same mission there.
      missions.push_back(&mission);
      spawner.allMissionsObjets.push_back(mission);
    }
    assistant = &s.h.Create("Assistant").AddComponent<MissionsManagerAssistant>();
    s.h.RunFrames(1);  // the spawner registers at its first tick
  }

  // Activity in list order, for comparing all missions with an expected row at once.
  std::vector<bool> Active() const {
    std::vector<bool> active;
    for (MissionsManager* m : missions) active.push_back(m->gameObject().activeSelf());
    return active;
  }

  MissionScene s;
  std::vector<MissionsManager*> missions;
  MissionsManagerAssistant* assistant;
};

TEST(MissionsManagerAssistant, RegistersWhenCreated) {
  MissionSwitching m;
  EXPECT_EQ(m.assistant, MissionsManagerAssistant::instance());
}

// Each row sets the activity by hand, hides, compares, then shows all again. With id 2 running,
// both missions of that id survive and ids 1 and 3 go; with none running, nothing changes.
TEST(MissionsManagerAssistant, InactiveAllMissionsKeepsOnlyMissionsWithTheRunningId) {
  struct Case {
    const char* what;
    int running;               // index in the list; -1: none running
    std::vector<bool> before;  // activity before the call
    std::vector<bool> after;
  };
  for (const Case& c : std::vector<Case>{
           {"none running", -1, {true, true, true, true}, {true, true, true, true}},
           {"none running, one hidden", -1, {true, false, true, true}, {true, false, true, true}},
           {"id 2 running", 1, {true, true, true, true}, {false, true, true, false}},
           {"id 2 running, its twin hidden",
            1,
            {true, true, false, true},
            {false, true, false, false}},
           {"id 1 running", 0, {true, true, true, true}, {true, false, false, false}},
           {"id 3 running", 3, {true, true, true, true}, {false, false, false, true}},
       }) {
    SCOPED_TRACE(c.what);
    MissionSwitching m;
    for (size_t i = 0; i < m.missions.size(); ++i)
      m.missions[i]->gameObject().SetActive(c.before[i]);
    // For -1 the selection stays empty, as the constructor left it.
    if (c.running >= 0) m.s.session->selectedMission_ = m.missions[static_cast<size_t>(c.running)];

    // This call only hides. In the twin row, {true, true, false, true} becomes {false, true,
    // false, false}: the third mission has the running id, yet it is not switched back on.
    m.assistant->InactiveAllMissions();
    EXPECT_EQ(c.after, m.Active());
    // Shows every listed mission, including one that was hidden before the first call, so it does
    // not restore the earlier state.
    m.assistant->ActiveAllMissions();
    EXPECT_EQ((std::vector<bool>{true, true, true, true}), m.Active());
  }
}

TEST(MissionsManagerAssistant, ADestroyedMissionInTheListIsPassedOver) {
  MissionSwitching m;
  m.s.session->selectedMission_ = m.missions[1];
  // The frame after this lets the destruction finish. The spawner's list is not edited, so both
  // calls below still meet the entry of the destroyed mission.
  m.s.h.runtime.Destroy(&m.missions[0]->gameObject());
  m.s.h.RunFrames(1);
  // Drops the test's own pointer, because Active() would otherwise follow it to a destroyed
  // object. Ids 2, 2 and 3 remain, so the expected rows have three values.
  m.missions.erase(m.missions.begin());

  m.assistant->InactiveAllMissions();
  EXPECT_EQ((std::vector<bool>{true, true, false}), m.Active());
  m.assistant->ActiveAllMissions();
  EXPECT_EQ((std::vector<bool>{true, true, true}), m.Active());
}

// Flags and panels all start true, so a single expectation, !running, serves both passes: cleared
// when the mission is selected, untouched when none is.
TEST(MissionsManagerAssistant, ResetMissionsStuffForNextResetsTheRunningMissionAndHidesItsPanels) {
  for (bool running : {true, false}) {
    SCOPED_TRACE(running ? "a mission running" : "none running");
    MissionSwitching m;
    // The second of the two missions with id 2, so a reset that picked the first match by id would
    // leave these flags set.
    MissionsManager& mission = *m.missions[2];
    mission.isRaceMission = true;
    mission.isCopMission = true;
    if (running) m.s.session->selectedMission_ = mission;
    game::UiManager& ui = *m.s.ui;
    for (GameObject* panel : {ui.checkpointsStatusPanel.get(), ui.copStatusPanel.get(),
                              ui.raceStatusPanel.get(), ui.successPanel.get()}) {
      panel->SetActive(true);
    }

    m.assistant->ResetMissionsStuffForNext();
    EXPECT_EQ(!running, mission.isRaceMission);
    EXPECT_EQ(!running, mission.isCopMission);
    EXPECT_EQ(!running, ui.checkpointsStatusPanel->activeSelf());
    EXPECT_EQ(!running, ui.copStatusPanel->activeSelf());
    EXPECT_EQ(!running, ui.raceStatusPanel->activeSelf());
    EXPECT_TRUE(ui.successPanel->activeSelf()) << "only the three status panels";
  }
}

// From free driving into the mission a trigger chose: the scene reloads in
// mission mode, and the session keeps what the menu and the trigger set.
TEST(MissionsManagerAssistant, StartMissionReloadsTheSceneForTheChosenMission) {
  MissionSwitching m;
  platform::Runtime& runtime = m.s.h.runtime;
  runtime.AddModule<platform::AssetLoader>(runtime);
  // The scene's builder only creates a marker object; finding it by name later proves that the
  // load ran.
  runtime.scenes().Register("GamePlay", 2, [](platform::Runtime& rt, platform::Scene&) {
    rt.CreateObject("GamePlay root");
  });
  m.s.h.Create("DataLoader").AddComponent<game::DataLoader>();
  // Cleared first, so the true value expected after the call must come from StartMission.
  m.s.session->levelIsLoaded = false;
  m.s.session->selectedPlayerVehicle->id = 3;
  // Plays the trigger's part: the session's current mission id becomes 3 and has to survive the
  // reload.
  m.missions[3]->AssignMissionID();
  const int32_t cash = m.s.session->cash;
  // Kept as a baseline, because the log already holds errors from the setup; the test asks only
  // that the start adds none.
  const size_t errors = m.s.h.log->ErrorLines().size();  // the fixture's spawner found no loader

  m.assistant->StartMission();
  // Read straight after the call, before another frame runs: the flag is set by the call itself,
  // while the scene may take further frames to appear.
  EXPECT_TRUE(m.s.session->levelIsLoaded);
  EXPECT_TRUE(m.s.h.RunUntil([&] { return runtime.Find("GamePlay root") != nullptr; }, 200));
  EXPECT_EQ(3, m.s.session->currentMissionID);
  EXPECT_EQ(3, m.s.session->selectedPlayerVehicle->id);
  EXPECT_EQ(cash, m.s.session->cash);
  EXPECT_EQ(errors, m.s.h.log->ErrorLines().size());
}

// The setup is the same but without a DataLoader. The flag is still set, and the reason must be
// logged exactly once.
TEST(MissionsManagerAssistant, StartMissionWithoutAContentLoaderSaysWhy) {
  MissionSwitching m;
  m.assistant->StartMission();
  EXPECT_TRUE(m.s.session->levelIsLoaded);
  EXPECT_EQ(1, m.s.h.log->Count("No content loader to load the scene \"GamePlay\""));
}

}  // namespace
