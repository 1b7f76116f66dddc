#pragma once
// The asynchronous asset loader, addressed by AssetRef. Operations complete
// on the main thread in a later frame (completionLatencyFrames after they
// began; tests may raise it), during step 5 after tasks and delayed calls.
// The loader keeps count of the instances it created, so that only those can
// be released through it.
//
// An instance belongs to the scene that was active when it was asked for. If
// that scene is unloaded before the instance is made (the game moved on to
// another scene), the operation is dropped: nothing is made in the scene that
// replaced it, no completion step runs and tasks waiting for it end.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/assets/LoadHandle.h"
#include "platform/assets/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeModule.h"
#include "platform/core/Scene.h"

namespace platform {

class Runtime;

class AssetLoader : public RuntimeModule {
 public:
  using Factory = std::function<std::shared_ptr<Asset>()>;

  explicit AssetLoader(Runtime& runtime) : runtime_(runtime) {}

  // The catalogue of loadable content. Prefabs are registered builders;
  // other assets are made by their factory on first load and then shared.
  Prefab& RegisterPrefab(const std::string& key, Prefab::Builder builder);
  void RegisterAsset(const std::string& key, AssetKind kind, Factory factory);
  bool IsRegistered(const std::string& key) const { return catalogue_.count(key) > 0; }

  // Completes once the loader is ready.
  LoadHandle Initialize();
  // Completes at once when the asset is loaded already.
  LoadHandle LoadAsset(const AssetRef& ref, AssetKind kind);
  // A new instance in the active scene at the given placement, no parent;
  // dropped if that scene goes first.
  LoadHandle InstantiateAsync(const AssetRef& ref, const Vec3& position, const Quat& rotation);
  // ... at the placement stored in the template.
  LoadHandle InstantiateAsync(const AssetRef& ref);
  // Destroys the object and answers true only for a live instance that this
  // loader created and has not released yet.
  bool ReleaseInstance(GameObject* instance);
  // Loads the scene in the background, replacing all loaded scenes, with
  // activation deferred; the handle completes when it is loaded, not shown.
  // Priority is accepted for the callers' sake; loads run one at a time.
  LoadHandle LoadSceneAsync(std::string_view name, int priority = 100);
  // Shows a scene loaded through LoadSceneAsync (in step 1 of the next frame).
  void ActivateScene(const LoadHandle& sceneLoad);

  int completionLatencyFrames = 1;

  void AfterTasks() override;

 private:
  struct Entry {
    AssetKind kind;
    Factory factory;
    std::shared_ptr<Asset> loaded;
  };
  struct Pending {
    std::shared_ptr<LoadOperation> operation;
    int64_t dueFrame;
    // Finishes the operation's work and answers its status, or Pending to
    // be asked again next frame.
    std::function<LoadStatus(LoadOperation&)> work;
    // Instances only: the scene they go into, and what to call them in the
    // line that says they were dropped.
    std::optional<Ref<Scene>> scene;
    std::string label;
  };

  LoadHandle Begin(std::function<LoadStatus(LoadOperation&)> work);
  LoadHandle BeginInstance(const AssetRef& ref, std::function<LoadStatus(LoadOperation&)> work);
  // True (with a log line) when the operation's scene went before it completed.
  static bool SceneGone(const Pending& pending);
  LoadHandle Fail(const std::string& message);
  std::shared_ptr<Asset> Resolve(const AssetRef& ref, AssetKind kind, std::string& error);
  LoadStatus Build(LoadOperation& operation, const AssetRef& ref, const Vec3* position,
                   const Quat* rotation);

  Runtime& runtime_;
  std::unordered_map<std::string, Entry> catalogue_;
  std::vector<Pending> pending_;
  std::vector<Pending> completing_;
  std::vector<Ref<GameObject>> instances_;
};

}  // namespace platform
