/*
 * Turns the controls bound to each action and device into one line of text and back, and changes
 * them one list at a time. Parse lays the entries of the text over Defaults through Set, while
 * Serialize writes an entry for every pair of action and device, so its own output leaves no
 * default showing when read back. The words of that text come from the name tables, which makes
 * those names part of the saved format.
 */
#include "platform/input/InputBindings.h"

#include <algorithm>

#include "platform/input/NameTable.h"

namespace platform {
namespace {

// The order has to follow InputAction, because a name's position is cast to the enum value and
// back. Renaming an entry makes texts saved with the old name fail to parse.
constexpr std::array<std::string_view, static_cast<size_t>(InputAction::Count)> kActions{
    "Throttle", "Brake", "SteerLeft", "SteerRight", "Handbrake", "Nitro", "Pause"};
constexpr std::array<std::string_view, static_cast<size_t>(InputDevice::Count)> kDevices{"keyboard",
                                                                                         "gamepad"};

size_t Index(InputAction action) {
  return static_cast<size_t>(action);
}
size_t Index(InputDevice device) {
  return static_cast<size_t>(device);
}

// Splits at every separator; an empty text gives no parts.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  if (text.empty()) return parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // For the last part `end` is npos, and substr cuts the oversized length at the end of the
    // text. A trailing separator gives an empty last part: "W," splits into "W" and "".
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// "keyboard.Throttle=Up,W" into the bindings; false with a reason otherwise.
bool ParseEntry(std::string_view entry, InputBindings& into, std::string& error) {
  const size_t dot = entry.find('.');
  const size_t equals = entry.find('=');
  // The dot has to come first, or the length equals - dot - 1 below would wrap round. In
  // "keyboard.Throttle=Up,W" the dot is at 8 and the equals sign at 17, so the action is the 17 -
  // 8 - 1 = 8 characters from 9.
  if (dot == std::string_view::npos || equals == std::string_view::npos || equals < dot) {
    error = "\"" + std::string(entry) + "\" is not device.action=controls";
    return false;
  }
  const auto device = ValueIn<InputDevice>(kDevices, entry.substr(0, dot));
  const auto action = ValueIn<InputAction>(kActions, entry.substr(dot + 1, equals - dot - 1));
  if (!device || !action) {
    error = "unknown device or action in \"" + std::string(entry) + "\"";
    return false;
  }
  // Gathered apart from `into`, so an unknown control leaves the action's list as it was. Nothing
  // after the equals sign gives an empty list, which unbinds the action on that device.
  std::vector<InputBinding> controls;
  for (std::string_view name : Split(entry.substr(equals + 1), ',')) {
    const auto binding = InputBinding::Parse(*device, name);
    if (!binding) {
      error = "unknown control \"" + std::string(name) + "\" in \"" + std::string(entry) + "\"";
      return false;
    }
    controls.push_back(*binding);
  }
  into.Set(*action, *device, std::move(controls));
  return true;
}

}  // namespace

std::string_view InputActionName(InputAction action) {
  return NameIn(kActions, action);
}
std::string_view InputDeviceName(InputDevice device) {
  return NameIn(kDevices, device);
}

InputBinding InputBinding::OfKey(Key key) {
  InputBinding b;
  b.kind = Kind::Key;
  b.key = key;
  return b;
}
InputBinding InputBinding::OfButton(GamepadButton button) {
  InputBinding b;
  b.kind = Kind::Button;
  b.button = button;
  return b;
}
InputBinding InputBinding::OfAxis(GamepadAxis axis, int8_t direction) {
  InputBinding b;
  b.kind = Kind::Axis;
  b.axis = axis;
  // Kept to exactly -1 or 1, with 0 taken as positive, so operator== can compare directions as
  // halves.
  b.direction = direction < 0 ? int8_t{-1} : int8_t{1};
  return b;
}

std::string InputBinding::Name() const {
  switch (kind) {
    case Kind::Key:
      return std::string(KeyName(key));
    case Kind::Button:
      return std::string(GamepadButtonName(button));
    case Kind::Axis:
      return std::string(GamepadAxisName(axis)) + (direction < 0 ? "-" : "+");
  }
  return {};
}

std::optional<InputBinding> InputBinding::Parse(InputDevice device, std::string_view name) {
  if (device == InputDevice::Keyboard) {
    const auto key = KeyFromName(name);
    return key ? std::optional(OfKey(*key)) : std::nullopt;
  }
  // The last character tells the kinds apart: "LeftX-" is looked up as the axis "LeftX" with
  // direction -1, while a name without a sign is looked up as a button.
  if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
    const auto axis = GamepadAxisFromName(name.substr(0, name.size() - 1));
    return axis ? std::optional(OfAxis(*axis, name.back() == '-' ? -1 : 1)) : std::nullopt;
  }
  const auto button = GamepadButtonFromName(name);
  return button ? std::optional(OfButton(*button)) : std::nullopt;
}

bool InputBinding::operator==(const InputBinding& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::Key:
      return key == other.key;
    case Kind::Button:
      return button == other.button;
    case Kind::Axis:
      return axis == other.axis && direction == other.direction;
  }
  return false;
}

InputBindings InputBindings::Defaults() {
  using A = InputAction;
  using K = Key;
  using Axis = GamepadAxis;
  InputBindings d;
  auto keys = [&d](A action, std::vector<K> list) {
    std::vector<InputBinding> controls;
    for (K key : list) controls.push_back(InputBinding::OfKey(key));
    d.Set(action, InputDevice::Keyboard, std::move(controls));
  };
  auto pad = [&d](A action, InputBinding control) {
    d.Set(action, InputDevice::Gamepad, {control});
  };
  keys(A::Throttle, {K::Up, K::W});
  keys(A::Brake, {K::Down, K::S});
  keys(A::SteerLeft, {K::Left, K::A});
  keys(A::SteerRight, {K::Right, K::D});
  keys(A::Handbrake, {K::Space});
  keys(A::Nitro, {K::LeftShift});
  keys(A::Pause, {K::Escape, K::P});
  pad(A::Throttle, InputBinding::OfAxis(Axis::RightTrigger, 1));
  pad(A::Brake, InputBinding::OfAxis(Axis::LeftTrigger, 1));
  pad(A::SteerLeft, InputBinding::OfAxis(Axis::LeftX, -1));
  pad(A::SteerRight, InputBinding::OfAxis(Axis::LeftX, 1));
  pad(A::Handbrake, InputBinding::OfButton(GamepadButton::X));
  pad(A::Nitro, InputBinding::OfButton(GamepadButton::A));
  pad(A::Pause, InputBinding::OfButton(GamepadButton::Start));
  return d;
}

const std::vector<InputBinding>& InputBindings::Of(InputAction action, InputDevice device) const {
  return map_[Index(action)][Index(device)];
}

// Replaces the whole list and leaves other actions alone, so unlike Bind it lets two actions share
// a control.
void InputBindings::Set(InputAction action, InputDevice device,
                        std::vector<InputBinding> controls) {
  map_[Index(action)][Index(device)] = std::move(controls);
}

void InputBindings::Bind(InputAction action, const InputBinding& binding) {
  const size_t device = Index(binding.device());
  // The control is taken from every action first, on this device only, and the new list then
  // replaces the action's old one. From the defaults, binding W to Brake leaves Throttle with Up
  // and Brake with W alone, without Down and S.
  for (PerDevice& other : map_) std::erase(other[device], binding);
  map_[Index(action)][device] = {binding};
}

std::string InputBindings::Serialize() const {
  std::string text;
  for (size_t device = 0; device < kDevices.size(); ++device) {
    for (size_t action = 0; action < kActions.size(); ++action) {
      if (!text.empty()) text += ';';
      text += std::string(kDevices[device]) + "." + std::string(kActions[action]) + "=";
      // An empty list still gets its entry, such as "gamepad.Nitro="; left out, the default
      // control would return on the next Parse.
      const std::vector<InputBinding>& controls = map_[action][device];
      for (size_t i = 0; i < controls.size(); ++i) {
        if (i > 0) text += ',';
        text += controls[i].Name();
      }
    }
  }
  return text;
}

std::optional<InputBindings> InputBindings::Parse(std::string_view text, std::string& error) {
  InputBindings bindings = Defaults();
  if (text.empty()) {
    error = "the text is empty";
    return std::nullopt;
  }
  for (std::string_view entry : Split(text, ';')) {
    if (!ParseEntry(entry, bindings, error)) return std::nullopt;
  }
  return bindings;
}

}  // namespace platform
