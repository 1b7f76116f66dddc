/*
 * Swaps the pause panel for the controls panel and, while that is open, writes the cells' texts
 * again each tick from the input's current bindings. No binding is kept here: a press only asks
 * the input to listen, and a later tick shows the result.
 */
#include "ui/ControlsScreen.h"

#include <utility>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace game {
namespace {

using platform::InputAction;
using platform::InputDevice;

void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void ControlsScreen::Open() {
  SetShown(pausePanel, false);
  SetShown(panel, true);
}

void ControlsScreen::Back() {
  // Ends a wait still open, so a key pressed back on the pause panel is not bound.
  if (auto* input = runtime().GetModule<platform::Input>()) input->CancelListening();
  SetShown(panel, false);
  SetShown(pausePanel, true);
}

void ControlsScreen::Listen(InputAction action, InputDevice device) {
  if (auto* input = runtime().GetModule<platform::Input>()) input->ListenForBinding(action, device);
}

std::string ControlsScreen::CellText(InputAction action, InputDevice device) const {
  const auto* input = runtime().GetModule<platform::Input>();
  if (input == nullptr) return "";
  if (input->listening() == std::pair(action, device)) return kWaitingText;
  std::string names;
  for (const platform::InputBinding& control : input->bindings().Of(action, device)) {
    // Two controls give "A, B"; none gives an empty cell.
    if (!names.empty()) names += ", ";
    names += control.Name();
  }
  return names;
}

void ControlsScreen::OnTick() {
  if (!isOpen()) return;
  for (const Row& row : rows) {
    if (row.keyboard) row.keyboard->text = CellText(row.action, InputDevice::Keyboard);
    if (row.gamepad) row.gamepad->text = CellText(row.action, InputDevice::Gamepad);
  }
}

}  // namespace game
