// The loading panel: the timed bar and its text, the hand-over to a background load held
// back until it is far enough, and the three modes' scene loads and completion events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/AsyncSceneLoading.h"
#include "tests/support/Harness.h"

namespace {

using game::AsyncSceneLoading;

// Builds a loading panel in a test harness, steps frames and watches its bar, text, flags and
// completion count. Loading registers the target scene and its Panel() wires up a panel and
// switches it on; the tests then run frames up to the state they want to look at. Panel() has to
// come before fill() and shown(), which read through the pointer it sets.
bool IsBareWholeNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // The digit check above has already turned away signs, points and percent marks, so text such as
  // "5%" or "-1" never gets here.
  const int value = std::stoi(text);
  return value >= 0 && value <= 100;
}

struct Loading {
  explicit Loading(int sceneLoadFrames = 2) : h(Settings(sceneLoadFrames)) {
    h.runtime.scenes().Register("GamePlay", 2, [](platform::Runtime& runtime, platform::Scene&) {
      runtime.CreateObject("Loaded");
    });
  }
  // Static because it runs in the initialiser of h, before the members of Loading exist.
  static platform::RuntimeSettings Settings(int sceneLoadFrames) {
    platform::RuntimeSettings settings;
    settings.sceneLoadFrames = sceneLoadFrames;
    return settings;
  }

  // A panel built switched off, so scene data can set it before it activates.
  AsyncSceneLoading& Panel(bool useAsync, bool dontLoad, float speed) {
    platform::GameObject& object = h.Create("LoadingPanel");
    object.SetActive(false);
    panel = &object.AddComponent<AsyncSceneLoading>();
    panel->fillBar = &h.Create("Fill").AddComponent<platform::Image>();
    panel->percentAgeText = &h.Create("Percent").AddComponent<platform::Text>();
    panel->useAsyncLoading = useAsync;
    panel->dontLoadMySceneOnComplete = dontLoad;
    panel->speed = speed;
    // Has to be the name registered in the constructor, which switched() also looks for.
    panel->AssignAndOverrideSceneName("GamePlay");
    // The listener keeps this, so a Loading must stay where it is for as long as its panel can
    // fire.
    panel->onCompleteLoading.AddListener([this] { ++completed; });
    object.SetActive(true);
    return *panel;
  }
  float fill() const { return panel->fillBar->fillAmount(); }
  std::string shown() const { return panel->percentAgeText->text; }
  bool switched() { return h.runtime.scenes().GetActiveScene().name() == "GamePlay"; }

  testing_support::Harness h;
  AsyncSceneLoading* panel = nullptr;
  int completed = 0;
};

TEST(AsyncSceneLoading, TheTimedStepGrowsWithTheFixedStepClockAndShowsABareNumber) {
  Loading l;
  AsyncSceneLoading& panel = l.Panel(false, true, 0.1f);
  EXPECT_FLOAT_EQ(l.fill(), 0.0f);
  // Both clocks stand one step of 0.02 s short of 100 s, so the next frame lands on it.
  l.h.runtime.clock().time = 100.0 - 0.02;
  l.h.runtime.clock().fixedTime = 100.0 - 0.02;
  l.h.RunFrames(1);  // the fixed-step clock reaches 100 s
  EXPECT_NEAR(l.fill(), 0.002f, 1e-6f);
  // A fill of 0.002 is 0.2 percent, shown without its fraction.
  EXPECT_EQ(l.shown(), "0");
  panel.speed = 20.0f;
  std::vector<std::string> shown;
  // The condition also collects the text each time it is checked, so the values on the way to the
  // end are tested and not just the last.
  ASSERT_TRUE(l.h.RunUntil([&] {
    shown.push_back(l.shown());
    return panel.isLoadingDone;
  }));
  for (const std::string& text : shown) EXPECT_TRUE(IsBareWholeNumber(text)) << text;
  EXPECT_EQ(l.fill(), 1.0f);
}

TEST(AsyncSceneLoading, EachModeLoadsItsSceneOrNoneAndFiresCompletionAsItShould) {
  struct Case {
    const char* name;
    bool useAsync;
    bool dontLoad;
    bool loads;
    int completions;
  };
  // A background load does not fire the completion event, hence its 0; not loading a scene wins
  // over loading in the background.
  const std::vector<Case> cases = {
      {"immediate", false, false, true, 1},
      {"background", true, false, true, 0},
      {"no scene", false, true, false, 1},
      {"no scene overrides background", true, true, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so neither the active scene nor the count carries over.
    Loading l;
    l.Panel(c.useAsync, c.dontLoad, 5000.0f);
    l.h.RunFrames(60);
    EXPECT_EQ(l.switched(), c.loads);
    EXPECT_EQ(l.completed, c.completions);
  }
}

TEST(AsyncSceneLoading, TheBarFollowsABackgroundLoadAboveThirtyOneAndReleasesItAtEightyFive) {
  Loading l(90);  // the load's progress rises by 0.01 a frame
  AsyncSceneLoading& panel = l.Panel(true, false, 5000.0f);
  ASSERT_TRUE(l.h.RunUntil([&] { return panel.asyncLoad != nullptr; }));
  EXPECT_TRUE(panel.aSyncLoadingState);
  EXPECT_FALSE(panel.asyncLoad->allowSceneActivation);
  const float handedOver = l.fill();
  ASSERT_GT(handedOver, 0.3f);

  // Stops at the first frame with a progress of 0.31, where the bar must still stand at its
  // hand-over value; one frame later 0.32 moves it.
  l.h.RunUntil([&] { return panel.asyncLoad->progress() >= 0.31f; });
  EXPECT_EQ(l.fill(), handedOver) << "time no longer moves the bar, nor a progress of 0.31";
  l.h.RunFrames(1);
  EXPECT_FLOAT_EQ(l.fill(), 0.32f);
  EXPECT_EQ(l.shown(), "32");

  // The limit lies between two steps of 0.01, so rounding cannot shift the stop: it is the frame
  // at 0.84, and the next one reaches 0.85.
  l.h.RunUntil([&] { return panel.asyncLoad->progress() > 0.835f; });
  EXPECT_FALSE(panel.isLoadingDone);
  EXPECT_EQ(l.shown(), "84");
  l.h.RunFrames(1);
  EXPECT_TRUE(panel.isLoadingDone);
  // The bar jumps from 0.84 to full on release and does not wait for the rest of the load.
  EXPECT_EQ(l.fill(), 1.0f);
  EXPECT_EQ(l.shown(), "100");
  EXPECT_FALSE(panel.aSyncLoadingState);
  EXPECT_TRUE(l.h.log->Contains("Is done"));
  EXPECT_TRUE(panel.asyncLoad->allowSceneActivation);
  EXPECT_TRUE(l.h.RunUntil([&] { return l.switched(); }, 20));
  EXPECT_EQ(l.completed, 0);
}

TEST(AsyncSceneLoading, ADonePanelActivatedAgainStartsAtZeroAndStaysThere) {
  Loading l;
  AsyncSceneLoading& panel = l.Panel(false, true, 5000.0f);
  int started = 0;
  // Attached after Panel() has switched the panel on, so anything fired during that first
  // activation is not counted.
  panel.onStartLoading->AddListener([&] { ++started; });
  ASSERT_TRUE(l.h.RunUntil([&] { return panel.isLoadingDone; }));
  panel.gameObject().SetActive(false);
  panel.gameObject().SetActive(true);
  l.h.RunFrames(5);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(l.fill(), 0.0f);
  // Still the one completion of the first round: the second activation resets the bar but does not
  // finish again.
  EXPECT_EQ(l.completed, 1);
}

}  // namespace
