/*
 * Ignores a press unless IsInteractable allows it, and otherwise runs onClick.
 */
#include "platform/ui/Button.h"

namespace platform {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace platform
