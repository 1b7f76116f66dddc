#pragma once
// Base of the controls the player works (buttons, sliders, input fields).
// The UI event system calls the pointer and selection steps; a control that
// is not interactable, or whose object is inactive, takes none of them.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  // Pointer positions are screen pixels.
  virtual void OnPointerDown(Vec2 /*position*/) {}
  virtual void OnDrag(Vec2 /*position*/) {}
  // Pressed and released over this control.
  virtual void OnPointerClick() {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
};

}  // namespace platform
