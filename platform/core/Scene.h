#pragma once
// A loaded scene: its name, build index and root objects in order.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform {

class GameObject;
class Runtime;

class Scene : public Object {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class Runtime;
  friend class SceneManager;

  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  void Close() {
    loaded_ = false;
    MarkDestroyed();
  }

  std::string name_;
  int buildIndex_;
  bool loaded_ = true;
  std::vector<GameObject*> roots_;
};

// Builds a scene's objects; it runs inside a build scope, so the objects wake
// (Created, Activated) together once it returns.
using SceneBuilder = std::function<void(Runtime&, Scene&)>;

}  // namespace platform
