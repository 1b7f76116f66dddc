// The first-start cut scene: once per installation, flagged as it starts.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"
#include "world/DemoCutScene.h"

namespace {

using game::DemoCutScene;
using game::GameManager;
using platform::GameObject;

struct CutSceneFixture : ::testing::Test {
  testing_support::Harness h;
  GameManager& session = h.Create("Session").AddComponent<GameManager>();
  GameObject& clip = h.Create("Timeline");
  GameObject& camera = h.Create("VdcCamera");

  // The clip waits hidden and the vehicle camera is on, as the scene data leaves them.
  DemoCutScene& Build(bool withClip = true, bool withCamera = true) {
    clip.SetActive(false);
    session.currentMissionID = 4;
    session.levelIsLoaded = false;
    auto& cut = h.Create("CutScene").AddComponent<DemoCutScene>();
    if (withClip) cut.timeLineClipObject = &clip;
    if (withCamera) cut.vdc_CamObject = &camera;
    return cut;
  }
  int32_t Flag() { return h.runtime.save().GetInt("On1stTimeStratGame"); }
};

TEST_F(CutSceneFixture, FirstStartPlaysTheCutSceneIntoMission22AndFlagsIt) {
  Build();
  EXPECT_FALSE(clip.activeSelf()) << "nothing happens before the first tick";
  h.RunFrames(1);
  EXPECT_TRUE(clip.activeSelf());
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_TRUE(session.levelIsLoaded);
  EXPECT_EQ(22, session.currentMissionID);
  EXPECT_EQ(1, Flag());

  // The same scene opened again in this run: the flag now stands.
  clip.SetActive(false);
  camera.SetActive(true);
  session.currentMissionID = 4;
  h.Create("Again").AddComponent<DemoCutScene>().timeLineClipObject = &clip;
  h.RunFrames(1);
  EXPECT_FALSE(clip.activeSelf());
  EXPECT_EQ(4, session.currentMissionID);
}

TEST_F(CutSceneFixture, AnyStoredFlagLeavesTheSceneAndTheSessionAlone) {
  for (int32_t stored : {1, 2, -1}) {
    SCOPED_TRACE(stored);
    h.runtime.save().SetInt("On1stTimeStratGame", stored);
    DemoCutScene& cut = Build();
    h.RunFrames(1);
    EXPECT_FALSE(clip.activeSelf());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_FALSE(session.levelIsLoaded);
    EXPECT_EQ(4, session.currentMissionID);
    EXPECT_EQ(stored, Flag());
    h.runtime.Destroy(&cut.gameObject());
  }
}

// Nothing to play: the start is not used up, so a fixed scene shows it next time.
TEST_F(CutSceneFixture, AMissingClipOrCameraChangesNothingAndIsLogged) {
  for (bool withClip : {false, true}) {
    SCOPED_TRACE(withClip ? "no camera" : "no clip");
    h.log->Clear();
    DemoCutScene& cut = Build(withClip, !withClip);
    h.RunFrames(1);
    EXPECT_FALSE(clip.activeSelf());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_EQ(4, session.currentMissionID);
    EXPECT_EQ(0, Flag());
    EXPECT_FALSE(h.runtime.save().HasKey("On1stTimeStratGame"));
    EXPECT_EQ(h.log->ErrorLines(),
              std::vector<std::string>{
                  "The cut scene on \"CutScene\" is missing its clip, its camera or the session"});
    h.runtime.Destroy(&cut.gameObject());
  }
}

}  // namespace
