#pragma once
// A game controller as the input sees it: the buttons and axes of the usual
// two-stick layout, whatever the maker. Stick axes run -1 (left, up) to 1
// (right, down); triggers 0 (released) to 1 (fully pulled).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class GamepadButton : uint8_t {
  A,  // the bottom face button
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

std::string_view GamepadButtonName(GamepadButton button);
std::optional<GamepadButton> GamepadButtonFromName(std::string_view name);
std::string_view GamepadAxisName(GamepadAxis axis);
std::optional<GamepadAxis> GamepadAxisFromName(std::string_view name);

}  // namespace platform
