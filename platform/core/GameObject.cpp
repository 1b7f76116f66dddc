/*
 * Checks changes to an object's tag, layer and activity, and takes ownership of its components. A
 * refused tag or layer is logged and the old value kept; changes of activity and new components
 * are reported to the Runtime, which acts on them.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string_view tag) {
  if (!runtime_->tags().Contains(tag)) {
    log::Error("Tag \"" + std::string(tag) + "\" is not registered; \"" + name_ +
               "\" keeps tag \"" + tag_ + "\"");
    return;
  }
  tag_ = std::string(tag);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer >= LayerRegistry::kCount) {
    log::Error("Layer " + std::to_string(layer) + " is out of range 0-31; \"" + name_ +
               "\" keeps layer " + std::to_string(layer_));
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  // Only the object's own flag changes here; activeInHierarchy_ is left to the runtime.
  activeSelf_ = active;
  runtime_->UpdateActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, HookMask hooks) {
  // Owner and hooks are set before ComponentAdded, because hooks that run there may already use
  // them.
  component->gameObject_ = this;
  component->hooks_ = hooks;
  // Taken before the move empties the pointer.
  Component& c = *component;
  components_.push_back(std::move(component));
  runtime_->ComponentAdded(c);
}

}  // namespace platform
