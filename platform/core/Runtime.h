#pragma once
// The engine's frame loop and the owner of every scene object.
//
// Frame(dt), dt being real seconds since the last frame:
//   1. modules' FrameStarted (input); application pause/resume (AppPaused
//      hooks); a scene switch asked for
//   2. fixed steps for the scaled time that passed (at most maximumDeltaTime):
//      PhysicsTick hooks, then each module's FixedStep (physics and its
//      VolumeEntered / VolumeLeft / Impact hooks); Δt is the fixed step
//   3. FirstTick for components enabled since the last frame
//   4. Tick
//   5. tasks whose wait is over, delayed calls that are due, modules'
//      AfterTasks (loader completions), tasks those woke
//   6. LateTick, modules' Draw, tasks waiting for the end of the frame;
//      destroyed objects are freed
// One Runtime exists at a time; Runtime::Current() reaches it.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeModule.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Tags.h"
#include "platform/tasks/DelayedCalls.h"
#include "platform/tasks/Scheduler.h"

namespace platform {

class SaveStore;

struct RuntimeSettings {
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  int sceneLoadFrames = 2;
  uint64_t randomSeed = 0x7c17f00dULL;
};

class Runtime {
 public:
  explicit Runtime(RuntimeSettings settings = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* CurrentOrNull();

  void Frame(float realDeltaTime);
  // False while the runtime is being torn down: lazily created singletons
  // must not create objects then.
  bool isPlaying() const { return playing_; }

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  SceneManager& scenes() { return scenes_; }
  TagRegistry& tags() { return tags_; }
  LayerRegistry& layers() { return layers_; }

  SaveStore& save() { return *save_; }
  void SetSaveStore(std::unique_ptr<SaveStore> store);

  // --- objects ---------------------------------------------------------
  // A new object in the active scene, or under `parent`.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // The object and its descendants read as missing at once (Deactivated and
  // Destroyed hooks run now); their memory goes at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Moves the object's root into the persistent scene.
  void DontDestroyOnLoad(GameObject& object);

  // Objects created while a build scope is open wake together when the
  // outermost scope ends, so scene data can set fields before Created runs.
  class BuildScope {
   public:
    explicit BuildScope(Runtime& runtime);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Runtime& runtime_;
  };

  // In all loaded scenes, in a stable order: scenes in load order (the
  // persistent scene last), roots in order, then depth first.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    ForEachObject(includeInactive, [&](GameObject& o) {
      for (const auto& c : o.components()) {
        if (!c->IsAlive()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
      }
    });
    return found;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    std::vector<T*> all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  GameObject* Find(std::string_view name) const;  // an active object by name
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

  // --- application ------------------------------------------------------
  // Delivered to AppPaused hooks in step 1 of the next frame.
  void SetApplicationPaused(bool paused);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // A task that runs on whatever happens to the object that started it.
  std::shared_ptr<RootState> StartDetached(ResumableTask<> task) {
    return scheduler_.Start(std::move(task));
  }

  // --- modules ------------------------------------------------------------
  template <class T, class... Args>
  T& AddModule(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *module;
    modules_.push_back(std::move(module));
    return ref;
  }
  template <class T>
  T* GetModule() const {
    for (const auto& m : modules_) {
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    }
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class SceneManager;
  friend class BuildScope;

  // Components that have one frame hook, in the order they joined; a
  // component that leaves leaves a hole until the end of the frame.
  struct HookList {
    std::vector<Component*> items;
    size_t holes = 0;
  };

  void ForEachObject(bool includeInactive, const std::function<void(GameObject&)>& fn) const;
  void ForEachInTree(GameObject& o, bool includeInactive,
                     const std::function<void(GameObject&)>& fn) const;

  // Activation
  bool ComputeActive(const GameObject& object) const;
  void UpdateActivation(GameObject& object);
  void ActivateComponents(GameObject& object);
  void DeactivateComponents(GameObject& object);
  void Enable(Component& c);
  void Disable(Component& c);
  void ComponentAdded(Component& c);
  void ComponentEnabledChanged(Component& c);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  void CompactLists();
  void StartOwnedTask(Component& c, ResumableTask<> task);
  void StopTasks(Component& c);
  void EndBuild();

  // Hierarchy
  void Reparent(GameObject& object, Transform* newParent, bool worldPositionStays);
  void DetachFromParentOrScene(GameObject& object);
  void SetSceneOfTree(GameObject& object, Scene* scene);
  int RootSiblingIndex(const GameObject& object) const;
  void SetRootSiblingIndex(GameObject& object, int index);
  void DestroyTree(GameObject& object);

  void NotifySceneLoaded(Scene& scene);
  void NotifySceneUnloaded(Scene& scene);

  // Frame steps
  void BeginFrame(float realDeltaTime);
  void RunFixedSteps();
  void RunFirstTicks();
  template <class Fn>
  void Dispatch(int list, Fn&& fn);
  void EndFrame();

  static Runtime* current_;

  RuntimeSettings settings_;
  Clock clock_;
  Random random_;
  Scheduler scheduler_;
  DelayedCalls delayedCalls_;
  TagRegistry tags_;
  LayerRegistry layers_;
  std::unique_ptr<SaveStore> save_;
  std::vector<std::unique_ptr<RuntimeModule>> modules_;
  SceneManager scenes_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  bool anyDestroyed_ = false;
  HookList lists_[Component::kListCount];
  std::vector<Ref<Component>> pendingFirstTick_;
  std::vector<Ref<Component>> firstTickScratch_;
  int buildDepth_ = 0;
  std::vector<Ref<GameObject>> held_;
  std::unordered_map<const Component*, std::vector<std::shared_ptr<RootState>>> ownedTasks_;
  std::vector<bool> pauseEvents_;
  bool playing_ = true;
  bool quitRequested_ = false;
};

}  // namespace platform
