#include "platform/ui/UiEventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

bool CatchesPointer(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
      if (graphic->raycastTarget) return true;
    } else if (const auto* control = dynamic_cast<const Selectable*>(c.get())) {
      if (control->interactable) return true;
    }
  }
  return false;
}

// The control that handles the pointer on this object: its own or the
// nearest one above it that is active and enabled.
Selectable* HandlerOf(GameObject& object) {
  for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    for (Selectable* control : t->gameObject().GetComponents<Selectable>()) {
      if (control->isActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

}  // namespace

void UiEventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    log::Error("A UI selection was changed while the selection was changing; ignored");
    return;
  }
  GameObject* old = selected_.get();
  if (old == selected) return;
  selecting_ = true;
  selected_ = selected;
  if (old != nullptr) {
    for (Selectable* control : old->GetComponents<Selectable>()) control->OnDeselect();
  }
  if (selected != nullptr) {
    for (Selectable* control : selected->GetComponents<Selectable>()) control->OnSelect();
  }
  selecting_ = false;
}

GameObject* UiEventSystem::Raycast(Vec2 position) const {
  GameObject* top = nullptr;
  for (const Canvas* canvas : Canvas::RootCanvases(runtime_)) {
    canvas->ForEachElement([&](GameObject& object, const Rect& rect) {
      if (rect.Contains(position) && CatchesPointer(object)) top = &object;
    });
  }
  return top;
}

Selectable* UiEventSystem::ControlAt(Vec2 position) const {
  GameObject* top = Raycast(position);
  Selectable* control = top != nullptr ? HandlerOf(*top) : nullptr;
  return control != nullptr && control->IsInteractable() ? control : nullptr;
}

InputField* UiEventSystem::FocusedField() const {
  GameObject* selected = selected_.get();
  InputField* field = selected != nullptr ? selected->GetComponent<InputField>() : nullptr;
  return field != nullptr && field->isFocused() ? field : nullptr;
}

void UiEventSystem::FrameStarted() {
  if (!typed_.empty()) {
    std::string typed;
    typed.swap(typed_);
    if (InputField* field = FocusedField()) field->Type(typed);
  }
  if (input_.GetKeyDown(Key::Return)) {
    if (InputField* field = FocusedField()) field->DeactivateInputField();
  }

  const Vec2 position = input_.pointerPosition();
  const bool down = input_.GetPointerDown();
  if (down) PointerDown(position);
  if (!down && input_.GetPointer()) {
    if (Selectable* control = pressed_.get(); control != nullptr && control->IsInteractable()) {
      control->OnDrag(position);
    }
  }
  if (input_.GetPointerUp()) PointerUp(position);
}

void UiEventSystem::PointerDown(Vec2 position) {
  Selectable* control = ControlAt(position);
  pressed_ = control;
  SetSelectedGameObject(control != nullptr ? &control->gameObject() : nullptr);
  // The selection change ran callbacks (an input field's end of edit) that may
  // have locked the control.
  if (control != nullptr && control->IsInteractable()) control->OnPointerDown(position);
}

void UiEventSystem::PointerUp(Vec2 position) {
  Selectable* pressed = pressed_.get();
  pressed_.reset();
  if (pressed != nullptr && pressed->IsInteractable() && ControlAt(position) == pressed) {
    pressed->OnPointerClick();
  }
}

}  // namespace platform
