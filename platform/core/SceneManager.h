#pragma once
// Scenes registered by name and build index, loaded one at a time (the
// persistent scene stays loaded beside them). Loads are immediate or in the
// background with progress; a switch happens in step 1 of a frame.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

namespace platform {

class Runtime;

// A background load. Its progress rises to 0.9 while the scene loads and stays
// there while activation is held; the switch to the scene completes it.
class SceneLoadOperation {
 public:
  const std::string& sceneName() const { return sceneName_; }
  float progress() const { return progress_; }
  bool isLoaded() const { return progress_ >= 0.9f; }  // ready to be shown
  bool isDone() const { return done_; }                // shown
  Scene* scene() const { return scene_; }              // set once shown

  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  explicit SceneLoadOperation(std::string name) : sceneName_(std::move(name)) {}

  std::string sceneName_;
  int framesLoaded_ = 0;
  float progress_ = 0.0f;
  bool done_ = false;
  Scene* scene_ = nullptr;
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void Register(std::string name, int buildIndex, SceneBuilder builder);
  bool IsRegistered(std::string_view name) const;

  // Switches at the start of the next frame; false (with an error line) for
  // a scene that is not registered.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  // Null (with an error line) for a scene that is not registered.
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

  Scene& GetActiveScene() const { return *active_; }
  Scene& persistentScene() const { return *persistent_; }
  // Loaded scenes in load order, the persistent scene last.
  std::vector<Scene*> loadedScenes() const;

  int loadFrames = 2;  // frames a background load takes to reach 0.9

  // Runtime's step 1: advances background loads and performs a switch.
  void Update();
  // Frees scenes unloaded during the frame.
  void FreeUnloaded();
  // Runtime teardown: unloads everything, the persistent scene too.
  void UnloadAll();

 private:
  struct Definition {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };

  const Definition* Find(std::string_view name) const;
  const Definition* Find(int buildIndex) const;
  void Switch(const Definition& definition, SceneLoadOperation* operation);
  void Unload(Scene& scene);

  Runtime& runtime_;
  std::vector<Definition> definitions_;
  std::vector<std::unique_ptr<Scene>> loaded_;  // the persistent scene first
  std::vector<std::unique_ptr<Scene>> unloaded_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  const Definition* pendingSwitch_ = nullptr;
  std::vector<std::shared_ptr<SceneLoadOperation>> operations_;
};

}  // namespace platform
