/*
 * Turns load requests into operations that finish in AfterTasks. Unless the asset is loaded
 * already, a request queues its work in pending_ through Begin; AfterTasks takes out what is due,
 * runs the work and finishes the handle, or queues it again if the work is still waiting. Resolve
 * finds assets in the catalogue and makes them on first use. Instances are tied to the scene
 * active at the request and recorded, so that ReleaseInstance can tell them from other objects.
 */
#include "platform/assets/AssetLoader.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {
namespace {

const char* KindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Prefab:
      return "template";
    case AssetKind::Material:
      return "material";
    case AssetKind::Texture:
      return "texture";
    case AssetKind::AudioClip:
      return "audio clip";
  }
  return "asset";
}

}  // namespace

// The prefab counts as loaded from the start. Its placement and activity can be set through the
// returned reference, but registering the key again replaces the entry, and the reference must not
// be used after that.
Prefab& AssetLoader::RegisterPrefab(const std::string& key, Prefab::Builder builder) {
  auto prefab = std::make_shared<Prefab>(key, std::move(builder));
  Prefab& ref = *prefab;
  catalogue_[key] = Entry{AssetKind::Prefab, nullptr, std::move(prefab)};
  return ref;
}

// Registering a key again forgets the asset made before, so the next load calls the new factory;
// holders of the old asset keep it.
void AssetLoader::RegisterAsset(const std::string& key, AssetKind kind, Factory factory) {
  catalogue_[key] = Entry{kind, std::move(factory), nullptr};
}

LoadHandle AssetLoader::Begin(std::function<LoadStatus(LoadOperation&)> work) {
  auto operation = std::make_shared<LoadOperation>();
  // With a latency of 1, an operation begun in frame 10 is due in frame 11. A negative latency
  // counts as 0.
  int64_t due = runtime_.clock().frameCount + std::max(0, completionLatencyFrames);
  pending_.push_back(Pending{operation, due, std::move(work), std::nullopt, {}});
  return LoadHandle(operation);
}

LoadHandle AssetLoader::BeginInstance(const AssetRef& ref,
                                      std::function<LoadStatus(LoadOperation&)> work) {
  LoadHandle handle = Begin(std::move(work));
  Scene& scene = runtime_.scenes().GetActiveScene();
  // Begin has just added this operation at the back; nothing may be queued in between.
  Pending& pending = pending_.back();
  pending.scene = Ref<Scene>(scene);
  pending.label = "\"" + ref.key + "\" asked for in scene \"" + scene.name() + "\"";
  return handle;
}

bool AssetLoader::SceneGone(const Pending& pending) {
  // An unset scene marks an asset or scene load, which is not tied to one; a reference that is set
  // but empty means the scene is gone.
  if (!pending.scene || *pending.scene) return false;
  log::Info("The instance of " + pending.label +
            " is dropped: that scene was replaced before it was made");
  return true;
}

LoadHandle AssetLoader::Fail(const std::string& message) {
  log::Error(message);
  return Begin([](LoadOperation&) { return LoadStatus::Failed; });
}

std::shared_ptr<Asset> AssetLoader::Resolve(const AssetRef& ref, AssetKind kind,
                                            std::string& error) {
  if (!ref.RuntimeKeyIsValid()) {
    error = "An empty asset reference cannot be loaded";
    return nullptr;
  }
  auto it = catalogue_.find(ref.key);
  if (it == catalogue_.end()) {
    error = "Asset \"" + ref.key + "\" is not in the catalogue";
    return nullptr;
  }
  Entry& entry = it->second;
  if (entry.kind != kind) {
    error = "Asset \"" + ref.key + "\" is a " + KindName(entry.kind) + ", not a " + KindName(kind);
    return nullptr;
  }
  // A factory that gives null is asked again at the next load, as nothing was kept.
  if (!entry.loaded && entry.factory) entry.loaded = entry.factory();
  if (!entry.loaded) error = "Asset \"" + ref.key + "\" could not be made";
  return entry.loaded;
}

LoadHandle AssetLoader::Initialize() {
  return Begin([](LoadOperation&) { return LoadStatus::Succeeded; });
}

LoadHandle AssetLoader::LoadAsset(const AssetRef& ref, AssetKind kind) {
  auto it = catalogue_.find(ref.key);
  if (it != catalogue_.end() && it->second.kind == kind && it->second.loaded) {
    auto operation = std::make_shared<LoadOperation>();
    operation->asset = it->second.loaded;
    operation->status = LoadStatus::Succeeded;
    // Must be set along with the status, or steps attached to this handle would be queued and
    // never run.
    operation->stepsDone = true;
    return LoadHandle(operation);
  }
  // The reference is copied, since the caller's may be gone when the work runs. Of two loads begun
  // before the asset exists, the first makes it and the second finds it.
  return Begin([this, ref, kind](LoadOperation& op) {
    std::string error;
    op.asset = Resolve(ref, kind, error);
    if (op.asset) return LoadStatus::Succeeded;
    log::Error(error);
    return LoadStatus::Failed;
  });
}

LoadHandle AssetLoader::InstantiateAsync(const AssetRef& ref, const Vec3& position,
                                         const Quat& rotation) {
  // Build gets pointers to the copies held by this work; null pointers stand for the template's
  // own placement.
  return BeginInstance(ref, [this, ref, position, rotation](LoadOperation& op) {
    return Build(op, ref, &position, &rotation);
  });
}

LoadHandle AssetLoader::InstantiateAsync(const AssetRef& ref) {
  return BeginInstance(ref,
                       [this, ref](LoadOperation& op) { return Build(op, ref, nullptr, nullptr); });
}

LoadStatus AssetLoader::Build(LoadOperation& operation, const AssetRef& ref, const Vec3* position,
                              const Quat* rotation) {
  std::string error;
  auto prefab = std::dynamic_pointer_cast<Prefab>(Resolve(ref, AssetKind::Prefab, error));
  if (!prefab || !prefab->build) {
    log::Error(error.empty() ? "Template \"" + ref.key + "\" has no builder" : error);
    return LoadStatus::Failed;
  }
  GameObject* root = nullptr;
  {
    // Placement and activity are set before the scope ends, because the tree wakes after it and
    // should find itself in place.
    Runtime::BuildScope scope(runtime_);
    root = &prefab->build(runtime_);
    root->transform().SetPositionAndRotation(position ? *position : prefab->position,
                                             rotation ? *rotation : prefab->rotation);
    root->SetActive(prefab->active);
  }
  operation.object = root;
  // Instances destroyed elsewhere are swept out here, or the list would keep growing.
  std::erase_if(instances_, [](const Ref<GameObject>& r) { return !r; });
  instances_.emplace_back(root);
  return LoadStatus::Succeeded;
}

bool AssetLoader::ReleaseInstance(GameObject* instance) {
  if (instance == nullptr || !instance->IsAlive()) return false;
  auto it = std::find_if(instances_.begin(), instances_.end(),
                         [instance](const Ref<GameObject>& r) { return r.get() == instance; });
  if (it == instances_.end()) return false;
  // Forgotten before it is destroyed, so a second release of the same object answers false.
  instances_.erase(it);
  runtime_.Destroy(instance);
  return true;
}

LoadHandle AssetLoader::LoadSceneAsync(std::string_view name, int /*priority*/) {
  std::shared_ptr<SceneLoadOperation> scene = runtime_.scenes().LoadSceneAsync(name);
  if (!scene) return Begin([](LoadOperation&) { return LoadStatus::Failed; });
  scene->allowSceneActivation = false;
  return Begin([scene](LoadOperation& op) {
    if (!scene->isLoaded()) return LoadStatus::Pending;
    // Set only once the scene is loaded, so ActivateScene refuses a handle that has not completed.
    op.scene = scene;
    return LoadStatus::Succeeded;
  });
}

void AssetLoader::ActivateScene(const LoadHandle& sceneLoad) {
  std::shared_ptr<SceneLoadOperation> scene = sceneLoad.SceneLoad();
  if (!scene) {
    log::Error("Only a loaded scene can be activated");
    return;
  }
  scene->allowSceneActivation = true;
}

void AssetLoader::AfterTasks() {
  const int64_t frame = runtime_.clock().frameCount;
  // Operations begun by completion steps wait for a later frame.
  completing_.clear();
  // Packs the operations not yet due at the front, in order. Due frames 12, 11, 12 in frame 11
  // keep the first and third, in places 0 and 1.
  size_t kept = 0;
  for (Pending& p : pending_) {
    if (p.dueFrame > frame) {
      if (&pending_[kept] != &p) pending_[kept] = std::move(p);
      ++kept;
    } else {
      completing_.push_back(std::move(p));
    }
  }
  pending_.resize(kept);
  // Work and steps may queue new operations in pending_, so the loop runs over a separate list.
  for (Pending& p : completing_) {
    if (SceneGone(p)) {
      LoadHandle::Drop(p.operation);
      continue;
    }
    LoadStatus status = p.work(*p.operation);
    if (status == LoadStatus::Pending) {
      // Its due frame has passed already, so the next pass asks it again.
      pending_.push_back(std::move(p));
    } else {
      LoadHandle::Finish(p.operation, status);
    }
  }
  completing_.clear();
}

}  // namespace platform
