// Scenes: registration, immediate and background loads, persistent objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "tests/support/Harness.h"

namespace {

using platform::Component;
using platform::GameObject;
using platform::Ref;
using platform::Runtime;
using platform::Scene;
using testing_support::Harness;

class Counter : public Component {
 public:
  void OnCreated() override { ++created; }
  // Shared by every instance and kept between tests in the same process, so a test that reads it
  // must reset it first.
  static inline int created = 0;
};

// Each scene gets a name, a build index and a builder that fills it. Loads can use either the name
// or the index, and only MainMenu creates a Counter.
void RegisterScenes(Runtime& runtime) {
  runtime.scenes().Register("Start", 0, [](Runtime& rt, Scene&) { rt.CreateObject("logo"); });
  runtime.scenes().Register(
      "MainMenu", 1, [](Runtime& rt, Scene&) { rt.CreateObject("menu").AddComponent<Counter>(); });
  runtime.scenes().Register("GamePlay", 2, [](Runtime& rt, Scene&) { rt.CreateObject("town"); });
}

TEST(Scenes, AnImmediateLoadSwitchesAtTheStartOfTheNextFrameAndKeepsPersistentObjects) {
  Harness h;
  RegisterScenes(h.runtime);
  GameObject& session = h.Create("GameManager");
  h.runtime.DontDestroyOnLoad(session);
  Ref<GameObject> stray = &h.Create("stray");

  ASSERT_TRUE(h.runtime.scenes().LoadScene(1));
  // The load has only been accepted at this point; the old scene's objects go when the next frame
  // runs.
  EXPECT_TRUE(stray);
  h.RunFrames(1);
  EXPECT_FALSE(stray);
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "MainMenu");
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().buildIndex(), 1);
  ASSERT_NE(h.runtime.Find("menu"), nullptr);
  EXPECT_NE(h.runtime.Find("GameManager"), nullptr);

  // Taken before the second load so the test can see this object disappear, while GameManager has
  // to survive both switches.
  Ref<GameObject> menu = h.runtime.Find("menu");
  h.runtime.scenes().LoadScene("GamePlay");
  h.RunFrames(1);
  EXPECT_FALSE(menu);
  EXPECT_NE(h.runtime.Find("town"), nullptr);
  EXPECT_NE(h.runtime.Find("GameManager"), nullptr);
}

TEST(Scenes, BackgroundLoadHoldsAtNineTenthsUntilActivationIsAllowed) {
  Harness h;
  RegisterScenes(h.runtime);
  Counter::created = 0;
  auto op = h.runtime.scenes().LoadSceneAsync("MainMenu");
  ASSERT_NE(op, nullptr);
  // Set before any frame runs, so the load can't activate the scene on its own.
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 5; ++i) {
    h.RunFrames(1);
    progress.push_back(op->progress());
  }
  // Progress climbs by 0.45 a frame, reaches 0.9 in the second and holds there for the other
  // three. The vectors are compared exactly, without a float tolerance.
  EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 0.9f, 0.9f, 0.9f}));
  EXPECT_TRUE(op->isLoaded());
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(Counter::created, 0) << "nothing of the scene exists before activation";

  op->allowSceneActivation = true;
  // Allowing activation takes effect in the next frame, when the builder runs and the Counter is
  // created.
  h.RunFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(Counter::created, 1);
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "MainMenu");
}

TEST(Scenes, UnknownScenesGetAnErrorLineAndNothingChanges) {
  Harness h;
  RegisterScenes(h.runtime);
  EXPECT_FALSE(h.runtime.scenes().LoadScene("Credits"));
  EXPECT_FALSE(h.runtime.scenes().LoadScene(7));
  EXPECT_EQ(h.runtime.scenes().LoadSceneAsync("Credits"), nullptr);
  h.RunFrames(1);
  // Untitled is the name of the active scene when nothing has been loaded.
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "Untitled");
  // One line for each of the three rejected calls: by name, by index and in the background.
  EXPECT_EQ(h.log->ErrorLines().size(), 3u);
}

}  // namespace
