#pragma once
// The driving actions and the controls that work them, per device: keys on
// the keyboard, buttons or half-axes on a game controller. A controls screen
// rebinds them at run time; the text form is what the save file keeps, e.g.
//   keyboard.Throttle=Up,W;gamepad.Throttle=RightTrigger+;gamepad.SteerLeft=LeftX-

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Gamepad.h"
#include "platform/input/Key.h"

namespace platform {

enum class InputAction : uint8_t {
  Throttle,
  Brake,
  SteerLeft,
  SteerRight,
  Handbrake,
  Nitro,
  Pause,
  Count
};
enum class InputDevice : uint8_t { Keyboard, Gamepad, Count };

std::string_view InputActionName(InputAction action);
std::string_view InputDeviceName(InputDevice device);

// One control: a key, a controller button, or one half of a controller axis.
struct InputBinding {
  enum class Kind : uint8_t { Key, Button, Axis };

  Kind kind = Kind::Key;
  Key key = Key::Space;
  GamepadButton button = GamepadButton::A;
  GamepadAxis axis = GamepadAxis::LeftX;
  int8_t direction = 1;  // axis: 1 the positive half, -1 the negative one

  static InputBinding OfKey(Key key);
  static InputBinding OfButton(GamepadButton button);
  static InputBinding OfAxis(GamepadAxis axis, int8_t direction);

  InputDevice device() const {
    return kind == Kind::Key ? InputDevice::Keyboard : InputDevice::Gamepad;
  }
  // "W", "Start", "LeftX-", "RightTrigger+".
  std::string Name() const;
  static std::optional<InputBinding> Parse(InputDevice device, std::string_view name);

  bool operator==(const InputBinding& other) const;
};

class InputBindings {
 public:
  // Arrows and WASD, Space for the handbrake, Shift for nitro, Esc or P to
  // pause; triggers for the pedals, the left stick to steer.
  static InputBindings Defaults();

  const std::vector<InputBinding>& Of(InputAction action, InputDevice device) const;
  // The action's controls on one device, as given (scene data, the parser).
  void Set(InputAction action, InputDevice device, std::vector<InputBinding> controls);
  // The action answers to this one control on its device from now on; another
  // action of that device that had the control loses it.
  void Bind(InputAction action, const InputBinding& binding);

  std::string Serialize() const;
  // Entries the text leaves out keep their defaults. Anything that does not
  // parse gives nothing and says why in `error`.
  static std::optional<InputBindings> Parse(std::string_view text, std::string& error);

  bool operator==(const InputBindings&) const = default;

 private:
  using PerDevice = std::array<std::vector<InputBinding>, static_cast<size_t>(InputDevice::Count)>;
  std::array<PerDevice, static_cast<size_t>(InputAction::Count)> map_{};
};

}  // namespace platform
