#pragma once
// Base of the controls the player works (buttons, sliders, input fields).
// The UI event system calls the pointer and selection steps; a control that
// is not interactable, or whose object is inactive, takes none of them.
//
// A control shows its state by tinting its target graphic (the graphic on
// its own object when none is set) with the colour of that state.

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};  // the mouse is over it
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};  // keyboard or controller focus
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  Color Of(SelectionState state) const;
};

// Whether the keyboard and controllers can move the focus onto a control.
enum class Navigation { None, Automatic };

class Selectable : public Component {
 public:
  bool interactable = true;
  Navigation navigation = Navigation::Automatic;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  // Kept by the UI event system.
  bool isPointerInside = false;
  bool isPointerDown = false;
  bool hasSelection = false;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState currentSelectionState() const;
  // The graphic that shows the state: targetGraphic, or this object's own.
  Graphic* TintedGraphic() const;

  // Pointer positions are screen pixels.
  virtual void OnPointerDown(Vec2 /*position*/) {}
  virtual void OnDrag(Vec2 /*position*/) {}
  // Pressed and released over this control.
  virtual void OnPointerClick() {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  // The focused control was pressed from the keyboard or a controller.
  virtual void OnSubmit() {}
  // The focus is on this control and a direction was pressed (-1 / 1 along
  // x or y); true when the control used it, so the focus stays.
  virtual bool OnMove(Vec2 /*direction*/) { return false; }
};

}  // namespace platform
