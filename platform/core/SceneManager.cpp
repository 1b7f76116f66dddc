/*
 * Keeps a table of scene definitions and swaps the ordinary loaded scene for another. A load
 * request only notes a definition or queues an operation; Update carries it out later through
 * Switch, which unloads the old scene, runs the new one's builder and then announces it. Closed
 * scenes move from loaded_ to unloaded_ and stay allocated until FreeUnloaded, so pointers to them
 * outlast the switch itself.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {

// The persistent scene must stay at index 0, because Switch and loadedScenes treat index 1 onward
// as ordinary scenes. The empty second scene gives GetActiveScene a target before the first load.
SceneManager::SceneManager(Runtime& runtime) : runtime_(runtime) {
  loaded_.push_back(std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", -1)));
  persistent_ = loaded_.back().get();
  loaded_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", -1)));
  active_ = loaded_.back().get();
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
  if (Find(name) != nullptr || Find(buildIndex) != nullptr) {
    log::Error("Scene \"" + name + "\" or build index " + std::to_string(buildIndex) +
               " is already registered");
    return;
  }
  definitions_.push_back(Definition{std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
  return Find(name) != nullptr;
}

const SceneManager::Definition* SceneManager::Find(std::string_view name) const {
  for (const Definition& d : definitions_) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

const SceneManager::Definition* SceneManager::Find(int buildIndex) const {
  for (const Definition& d : definitions_) {
    if (d.buildIndex == buildIndex) return &d;
  }
  return nullptr;
}

bool SceneManager::LoadScene(std::string_view name) {
  const Definition* definition = Find(name);
  if (definition == nullptr) {
    log::Error("Scene \"" + std::string(name) + "\" is not registered; nothing loaded");
    return false;
  }
  // A second request before the next Update overwrites this one, so the last call wins.
  pendingSwitch_ = definition;
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const Definition* definition = Find(buildIndex);
  if (definition == nullptr) {
    log::Error("No scene has build index " + std::to_string(buildIndex) + "; nothing loaded");
    return false;
  }
  pendingSwitch_ = definition;
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (Find(name) == nullptr) {
    log::Error("Scene \"" + std::string(name) + "\" is not registered; nothing loaded");
    return nullptr;
  }
  // Holds the name, not the definition; Update looks it up again when the scene is due to be
  // shown.
  auto operation = std::shared_ptr<SceneLoadOperation>(new SceneLoadOperation(std::string(name)));
  operations_.push_back(operation);
  return operation;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> scenes;
  for (size_t i = 1; i < loaded_.size(); ++i) scenes.push_back(loaded_[i].get());
  scenes.push_back(persistent_);
  return scenes;
}

void SceneManager::Update() {
  if (pendingSwitch_ != nullptr) {
    const Definition* definition = pendingSwitch_;
    // Cleared before switching, so a LoadScene made by a hook or builder during the switch stays
    // pending for the next Update.
    pendingSwitch_ = nullptr;
    Switch(*definition, nullptr);
  }
  // Background loads run one after another, as a device loads them.
  while (!operations_.empty()) {
    std::shared_ptr<SceneLoadOperation> operation = operations_.front();
    if (!operation->isLoaded()) {
      // With loadFrames 2, progress reads 0.45, then 0.9, and the switch comes in the third Update
      // at the earliest. A loadFrames below 1 counts as 1, which also avoids dividing by zero.
      ++operation->framesLoaded_;
      operation->progress_ = std::min(0.9f, 0.9f * static_cast<float>(operation->framesLoaded_) /
                                                static_cast<float>(std::max(1, loadFrames)));
      return;
    }
    // A held operation also blocks those queued behind it.
    if (!operation->allowSceneActivation) return;
    operations_.erase(operations_.begin());
    if (const Definition* definition = Find(operation->sceneName_))
      Switch(*definition, operation.get());
  }
}

void SceneManager::Switch(const Definition& definition, SceneLoadOperation* operation) {
  // Erasing shifts the next scene into slot i, so i does not advance. Until active_ is replaced
  // below it points to a closed scene that unloaded_ keeps alive.
  for (size_t i = 1; i < loaded_.size();) {
    Unload(*loaded_[i]);
    unloaded_.push_back(std::move(loaded_[i]));
    loaded_.erase(loaded_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  loaded_.push_back(std::unique_ptr<Scene>(new Scene(definition.name, definition.buildIndex)));
  active_ = loaded_.back().get();
  Scene& scene = *active_;
  if (definition.builder) {
    // The scope closes at the end of this block, so the objects wake before the operation reads as
    // done and before modules hear of the scene.
    Runtime::BuildScope scope(runtime_);
    definition.builder(runtime_, scene);
  }
  if (operation != nullptr) {
    operation->progress_ = 1.0f;
    operation->done_ = true;
    operation->scene_ = &scene;
  }
  runtime_.NotifySceneLoaded(scene);
}

void SceneManager::Unload(Scene& scene) {
  // Taken out first: detaching each root from a scene that goes anyway would
  // cost a search per root.
  std::vector<GameObject*> roots;
  roots.swap(scene.roots_);
  for (GameObject* root : roots) runtime_.Destroy(root);
  // Closed and announced only after its objects are destroyed, as RuntimeModule::SceneUnloaded
  // promises.
  scene.Close();
  runtime_.NotifySceneUnloaded(scene);
}

void SceneManager::FreeUnloaded() {
  unloaded_.clear();
}

void SceneManager::UnloadAll() {
  for (auto& scene : loaded_) Unload(*scene);
  for (auto& scene : loaded_) unloaded_.push_back(std::move(scene));
  loaded_.clear();
}

}  // namespace platform
