/*
 * Looks keys up by name and names by key in a single constant table.
 */
#include "platform/input/Key.h"

#include "platform/input/NameTable.h"

namespace platform {
namespace {

// The position of a name is its Key value, so a key added to the enum needs its name at the same
// place here; a shift would make saved bindings load as other keys.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames{
    "Up",      "Down",    "Left",      "Right",       "W",         "A",          "S",
    "D",       "Space",   "LeftShift", "LeftControl", "Return",    "Escape",     "P",
    "C",       "R",       "B",         "E",           "F",         "G",          "H",
    "I",       "J",       "K",         "L",           "M",         "N",          "O",
    "Q",       "T",       "U",         "V",           "X",         "Y",          "Z",
    "0",       "1",       "2",         "3",           "4",         "5",          "6",
    "7",       "8",       "9",         "Tab",         "Backspace", "RightShift", "RightControl",
    "LeftAlt", "RightAlt"};

}  // namespace

std::string_view KeyName(Key key) {
  return NameIn(kNames, key);
}

std::optional<Key> KeyFromName(std::string_view name) {
  return ValueIn<Key>(kNames, name);
}

}  // namespace platform
