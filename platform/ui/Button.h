#pragma once
// A push button: a press and release over it runs onClick.

#include "platform/events/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Button : public Selectable {
 public:
  SceneEvent<> onClick;

  // Runs onClick, unless the button is not interactable or not active and
  // enabled. Code that presses a button on the player's behalf calls this.
  void Click();

  void OnPointerClick() override { Click(); }
  void OnSubmit() override { Click(); }
};

}  // namespace platform
