/*
 * Derives a control's state from its flags on each call and maps states to tint colours. No state
 * is stored, so a changed flag shows in the next query.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

Color ColorBlock::Of(SelectionState state) const {
  switch (state) {
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Selected:
      return selectedColor;
    case SelectionState::Disabled:
      return disabledColor;
    case SelectionState::Normal:
      break;
  }
  return normalColor;
}

SelectionState Selectable::currentSelectionState() const {
  // The order of the tests is the priority: disabled beats everything, and the pointer beats the
  // selection.
  if (!IsInteractable()) return SelectionState::Disabled;
  // A control held down with the pointer moved off it does not look pressed.
  if (isPointerDown && isPointerInside) return SelectionState::Pressed;
  if (isPointerInside) return SelectionState::Highlighted;
  if (hasSelection) return SelectionState::Selected;
  return SelectionState::Normal;
}

Graphic* Selectable::TintedGraphic() const {
  if (Graphic* target = targetGraphic.get()) return target;
  return gameObject().GetComponent<Graphic>();
}

}  // namespace platform
