// The asynchronous asset loader: latency, completion order, typed results,
// awaiting, release answers and scene loads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetLoader.h"
#include "platform/render/Material.h"
#include "platform/tasks/Waits.h"
#include "tests/support/Harness.h"

namespace {

using platform::AssetKind;
using platform::AssetLoader;
using platform::AssetRef;
using platform::Component;
using platform::GameObject;
using platform::LoadHandle;
using platform::LoadStatus;
using platform::Material;
using platform::ResumableTask;
using platform::Runtime;
using platform::Vec3;
using testing_support::Harness;

// Requests instances, assets and scenes from the loader, runs frames, and reads each result from
// the handle that the request returned. The fixture gives the loader a "car" template and a "red"
// material, and Wheels notes where its object stood when it was created, which shows whether
// placement came first. Results reach the tests in three ways: by asking the handle, by steps
// attached with Completed, and by a task that awaits it. How many frames are run between request
// and check is part of what is tested.
class Wheels : public Component {
 public:
  // Body is created under the car's root and not moved, so the position recorded here is that of
  // the whole car.
  void OnCreated() override { placedAtCreation = transform().position(); }
  Vec3 placedAtCreation{0.0f};
};

struct LoaderFixture : ::testing::Test {
  // The loader is a module of the harness's runtime, so h has to be declared before loader:
  // members are initialised in order of declaration.
  LoaderFixture() : loader(h.runtime.AddModule<AssetLoader>(h.runtime)) {
    // The recipe builds the object tree for an instance and returns its root; the loader's
    // instance is that root, not Body.
    platform::Prefab& car = loader.RegisterPrefab("car", [](Runtime& rt) -> GameObject& {
      GameObject& root = rt.CreateObject("Car");
      rt.CreateObject("Body", &root.transform()).AddComponent<Wheels>();
      return root;
    });
    // Used when a request names no position of its own.
    car.position = Vec3(1, 2, 3);
    loader.RegisterAsset("red", AssetKind::Material,
                         [] { return std::make_shared<Material>("red", platform::Color::red); });
  }
  Harness h;
  AssetLoader& loader;
};

TEST_F(LoaderFixture, AnInstanceCompletesNextFramePlacedBeforeItWakesWithStepsInAttachOrder) {
  std::vector<std::string> order;
  LoadHandle handle =
      loader.InstantiateAsync(AssetRef("car"), Vec3(10, 0, 5), platform::kQuatIdentity);
  // Steps capture the local list by reference, so the list has to outlive the frames in which they
  // run.
  handle.Completed([&](const LoadHandle&) { order.push_back("loader"); });
  handle.Completed([&](const LoadHandle& done) {
    order.push_back("caller");
    // Attached while the handle is completing: the step must neither be lost nor run ahead of
    // those already waiting.
    done.Completed([&](const LoadHandle&) { order.push_back("late"); });
  });
  // Even with the default latency nothing is done inside the request itself; the object does not
  // exist until a frame has run.
  EXPECT_FALSE(handle.IsDone());
  EXPECT_EQ(h.runtime.Find("Car"), nullptr);

  h.RunFrames(1);
  ASSERT_TRUE(handle.IsDone());
  EXPECT_EQ(order, (std::vector<std::string>{"loader", "caller", "late"}));
  GameObject* car = handle.Object();
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->activeInHierarchy());
  // The position is already the requested one when the part wakes. The template's (1, 2, 3) or the
  // origin here would mean that the car was moved only after OnCreated.
  EXPECT_EQ(car->transform().Find("Body")->gameObject().GetComponent<Wheels>()->placedAtCreation,
            Vec3(10, 0, 5));
  EXPECT_EQ(handle.AssetAs<Material>(), nullptr) << "an instance is not a material";

  h.RunFrames(3);
  EXPECT_EQ(order.size(), 3u) << "steps run once";
  bool ranAtOnce = false;
  // On a completed handle the step runs inside the call to Completed, with no further frame.
  handle.Completed([&](const LoadHandle&) { ranAtOnce = true; });
  EXPECT_TRUE(ranAtOnce);
}

TEST_F(LoaderFixture, TemplatePlacementAndConfigurableLatency) {
  // With a latency of 3 the handle is still open after two frames and done after the third.
  loader.completionLatencyFrames = 3;
  LoadHandle handle = loader.InstantiateAsync(AssetRef("car"));
  h.RunFrames(2);
  EXPECT_FALSE(handle.IsDone());
  h.RunFrames(1);
  ASSERT_NE(handle.Object(), nullptr);
  EXPECT_EQ(handle.Object()->transform().position(), Vec3(1, 2, 3));
}

TEST_F(LoaderFixture, AssetsAreSharedAndALoadedAssetCompletesAtOnce) {
  LoadHandle first = loader.LoadAsset(AssetRef("red"), AssetKind::Material);
  EXPECT_FALSE(first.IsDone());
  h.RunFrames(1);
  ASSERT_NE(first.AssetAs<Material>(), nullptr);
  EXPECT_EQ(first.Object(), nullptr);

  // The material is loaded by now, so this handle is done without a frame in between.
  LoadHandle second = loader.LoadAsset(AssetRef("red"), AssetKind::Material);
  ASSERT_TRUE(second.IsDone());
  EXPECT_EQ(second.AssetAs<Material>(), first.AssetAs<Material>());
  // Both handles lead to one object, so a change made through one is seen through the other. Code
  // that wants a colour of its own needs its own material.
  first.AssetAs<Material>()->color = platform::Color::blue;
  EXPECT_EQ(second.AssetAs<Material>()->color, platform::Color::blue);
}

TEST_F(LoaderFixture, FailedLoadsCompleteWithNothingAndSayWhy) {
  struct Case {
    AssetRef ref;
    AssetKind kind;
    std::string error;
  };
  // Three different reasons to fail: no name, a name that is not registered, and a name registered
  // as something else.
  std::vector<Case> cases = {
      {AssetRef(), AssetKind::Material, "An empty asset reference cannot be loaded"},
      {AssetRef("blue"), AssetKind::Material, "Asset \"blue\" is not in the catalogue"},
      {AssetRef("car"), AssetKind::Material, "Asset \"car\" is a template, not a material"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the comparison below demands exactly one error line, the one for
    // this request.
    h.log->Clear();
    LoadHandle handle = loader.LoadAsset(c.ref, c.kind);
    bool completed = false;
    // Steps run after a failure too, so a step has to look at the handle's status or result before
    // using it.
    handle.Completed([&](const LoadHandle&) { completed = true; });
    h.RunFrames(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_EQ(handle.AssetAs<Material>(), nullptr);
    EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{c.error});
  }
  // A handle that no request returned can still be asked for its object, and answers null.
  LoadHandle empty;
  EXPECT_FALSE(empty.IsValid());
  EXPECT_EQ(empty.Object(), nullptr);
}

TEST_F(LoaderFixture, ReleaseAnswersTrueOnlyForALiveInstanceThisLoaderCreated) {
  LoadHandle handle = loader.InstantiateAsync(AssetRef("car"));
  h.RunFrames(1);
  GameObject* car = handle.Object();
  GameObject& stranger = h.Create("stranger");
  // The first child of the car, which is Body.
  GameObject* body = &car->transform().GetChild(0)->gameObject();

  EXPECT_FALSE(loader.ReleaseInstance(&stranger));
  EXPECT_TRUE(stranger.IsAlive());
  EXPECT_FALSE(loader.ReleaseInstance(body)) << "a part of an instance is not an instance";
  EXPECT_FALSE(loader.ReleaseInstance(nullptr));
  EXPECT_TRUE(loader.ReleaseInstance(car));
  // The handle stops giving out the object as soon as it is released, without a frame in between.
  EXPECT_EQ(handle.Object(), nullptr);
  EXPECT_FALSE(loader.ReleaseInstance(car)) << "already released";

  LoadHandle other = loader.InstantiateAsync(AssetRef("car"));
  h.RunFrames(1);
  GameObject* gone = other.Object();
  // Destroyed through the runtime and not through the loader, which must still notice that the
  // instance is gone.
  h.runtime.Destroy(gone);
  EXPECT_FALSE(loader.ReleaseInstance(gone)) << "no longer exists";
}

TEST_F(LoaderFixture, ATaskAwaitsAHandleAfterTheStepsAttachedBeforeIt) {
  std::vector<std::string> order;
  LoadHandle handle = loader.InstantiateAsync(AssetRef("car"));
  handle.Completed([&](const LoadHandle&) { order.push_back("loader"); });
  // The handle and the list are passed as parameters because the lambda object is gone after this
  // statement, while the task goes on in later frames; captures would be gone with it. The list is
  // held by reference and must outlive the task.
  h.runtime.StartDetached([](LoadHandle hd, std::vector<std::string>& out) -> ResumableTask<> {
    co_await hd;
    out.push_back(hd.Object() != nullptr ? "task sees the car" : "task sees nothing");
  }(handle, order));
  // Attached after the task was started, yet it runs before the task goes on: the expected order
  // puts both steps ahead of the waiting task.
  handle.Completed([&](const LoadHandle&) { order.push_back("caller"); });
  h.RunFrames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"loader", "caller", "task sees the car"}));
}

TEST_F(LoaderFixture, AnInstanceWhoseSceneWasReplacedIsDroppedNotMadeInTheNewOne) {
  h.runtime.scenes().Register("GamePlay", 2, [](Runtime&, platform::Scene&) {});
  // Two frames of latency leave the car still pending when the scene changes after one.
  loader.completionLatencyFrames = 2;
  LoadHandle stale = loader.InstantiateAsync(AssetRef("car"));
  LoadHandle material = loader.LoadAsset(AssetRef("red"), AssetKind::Material);
  std::vector<std::string> ran;
  stale.Completed([&](const LoadHandle&) { ran.push_back("step"); });
  // Counted before the task starts, so that an equal count later proves the task has ended and is
  // not waiting forever.
  const size_t tasksBefore = h.runtime.scheduler().RootCount();
  h.runtime.StartDetached([](LoadHandle hd, std::vector<std::string>& out) -> ResumableTask<> {
    co_await hd;
    out.push_back("task went on");
  }(stale, ran));
  h.runtime.scenes().LoadScene("GamePlay");
  h.RunFrames(1);
  // Requested once the new scene is active, so the same template must be made there while the
  // older request is dropped.
  LoadHandle fresh = loader.InstantiateAsync(AssetRef("car"));

  h.RunFrames(3);
  EXPECT_EQ(stale.Status(), LoadStatus::Dropped);
  EXPECT_EQ(stale.Object(), nullptr);
  EXPECT_EQ(h.runtime.FindObjectsOfType<Wheels>().size(), 1u) << "only the fresh car";
  ASSERT_NE(fresh.Object(), nullptr);
  EXPECT_EQ(fresh.Object()->scene(), &h.runtime.scenes().GetActiveScene());
  EXPECT_NE(material.AssetAs<Material>(), nullptr) << "assets belong to no scene";
  // A dropped handle runs neither its steps nor the rest of the waiting task, unlike a failed one,
  // whose steps do run. Work that must happen in either case cannot rely on Completed.
  EXPECT_EQ(ran, std::vector<std::string>{});
  EXPECT_EQ(h.runtime.scheduler().RootCount(), tasksBefore) << "the waiting task ended";
  EXPECT_EQ(h.log->Lines(), std::vector<std::string>{"The instance of \"car\" asked for in scene "
                                                     "\"Untitled\" is dropped: that scene was "
                                                     "replaced before it was made"});

  // Late steps and late waits on the dropped handle end the same way.
  stale.Completed([&](const LoadHandle&) { ran.push_back("late step"); });
  h.runtime.StartDetached([](LoadHandle hd, std::vector<std::string>& out) -> ResumableTask<> {
    co_await hd;
    out.push_back("late task went on");
  }(stale, ran));
  // Where a completed handle would run the new step at once, the dropped one discards it, and a
  // task that starts waiting now ends too.
  h.RunFrames(1);
  EXPECT_EQ(ran, std::vector<std::string>{});
  EXPECT_EQ(h.runtime.scheduler().RootCount(), tasksBefore);
}

TEST_F(LoaderFixture, SceneLoadsCompleteWhenLoadedAndShowOnlyWhenActivated) {
  h.runtime.scenes().Register("GamePlay", 2,
                              [](Runtime& rt, platform::Scene&) { rt.CreateObject("town"); });
  LoadHandle load = loader.LoadSceneAsync("GamePlay");
  ASSERT_TRUE(h.RunUntil([&] { return load.IsDone(); }, 10));
  ASSERT_NE(load.SceneLoad(), nullptr);
  // Progress stands at 0.9, not 1, while the loaded scene waits to be activated.
  EXPECT_FLOAT_EQ(load.SceneLoad()->progress(), 0.9f);
  // Waiting longer does not show the scene; only ActivateScene does.
  h.RunFrames(3);
  EXPECT_EQ(h.runtime.Find("town"), nullptr);

  loader.ActivateScene(load);
  h.RunFrames(1);
  EXPECT_NE(h.runtime.Find("town"), nullptr);
  EXPECT_EQ(h.runtime.scenes().GetActiveScene().name(), "GamePlay");

  // No scene was registered under this name, so the handle ends as failed after a frame.
  LoadHandle missing = loader.LoadSceneAsync("Credits");
  h.RunFrames(1);
  EXPECT_EQ(missing.Status(), LoadStatus::Failed);
}

}  // namespace
