#pragma once
// A scene object: name, tag, layer, activity, placement and components.
// Objects are created and destroyed through the Runtime.

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform {

class Runtime;
class Scene;

class GameObject : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::string& tag() const { return tag_; }
  // Only registered tags are accepted; another one gets an error line.
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0-31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  Runtime& runtime() const { return *runtime_; }

  // Adds a component; on an active object its Created (and, when enabled,
  // Activated) hooks run at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    std::unique_ptr<T> component(MakeInPool<T>(std::forward<Args>(args)...));
    T& ref = *component;
    Attach(std::move(component), HooksOf<T>());
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    CollectOwn(found);
    return found;
  }

  // This object first, then its descendants depth first, in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Runtime;
  friend class Transform;

  GameObject(Runtime& runtime, std::string name);
  void Attach(std::unique_ptr<Component> component, HookMask hooks);

  // Each component type in its own pool; deleting returns the memory there.
  template <class T, class... Args>
  static T* MakeInPool(Args&&... args) {
    if constexpr (sizeof(T) > ComponentPool::kLargest) {
      return new T(std::forward<Args>(args)...);
    } else {
      void* memory = ComponentPool::Of<T>().Allocate();
      try {
        return ::new (memory) T(std::forward<Args>(args)...);
      } catch (...) {
        FreeComponentMemory(memory, sizeof(T));
        throw;
      }
    }
  }

  template <class T>
  void CollectOwn(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (!c->IsAlive()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    CollectOwn(out);
    for (Transform* child : transform_.children()) {
      child->gameObject().CollectInChildren(out, includeInactive);
    }
  }

  Runtime* runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool held_ = false;        // built inside a BuildScope that has not ended
  bool destroying_ = false;  // Destroy has begun on it
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace platform
