/*
 * Maps controller buttons and axes to their text names and back, through one constant table for
 * each enum that serves both directions.
 */
#include "platform/input/Gamepad.h"

#include "platform/input/NameTable.h"

namespace platform {
namespace {

// Names stand in the order of GamepadButton. A new enum value without a name here would leave an
// empty last entry, while a surplus name does not compile.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtons{
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DpadUp",
    "DpadDown",
    "DpadLeft",
    "DpadRight"};
constexpr std::array<std::string_view, static_cast<size_t>(GamepadAxis::Count)> kAxes{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

}  // namespace

std::string_view GamepadButtonName(GamepadButton button) {
  return NameIn(kButtons, button);
}
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name) {
  return ValueIn<GamepadButton>(kButtons, name);
}
std::string_view GamepadAxisName(GamepadAxis axis) {
  return NameIn(kAxes, axis);
}
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name) {
  return ValueIn<GamepadAxis>(kAxes, name);
}

}  // namespace platform
