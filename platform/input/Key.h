#pragma once
// The keys the game reads, named by their place on a US keyboard (W is the
// key left of E whatever the layout prints on it). Names are what a saved
// key binding holds.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class Key : uint8_t {
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  Space,
  LeftShift,
  LeftControl,
  Return,
  Escape,
  P,
  C,
  R,
  B,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  Q,
  T,
  U,
  V,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Tab,
  Backspace,
  RightShift,
  RightControl,
  LeftAlt,
  RightAlt,
  Count
};

std::string_view KeyName(Key key);
// The key of a name KeyName gives, exactly; none for anything else.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace platform
