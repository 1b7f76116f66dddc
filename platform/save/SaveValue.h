#pragma once
// A value of the save store, and how it reads as another type than its own. A key read as
// another type gets the value when it converts exactly: the float 1e6 or the text "5000" read as
// an int, the int 3 as a float. Anything else (2.5 as an int, "abc" as a number, a number as
// text) does not convert.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace platform {

// The alternatives in the order of their type names: "int", "float", "text".
using SaveValue = std::variant<int32_t, float, std::string>;

// The value as T (int32_t, float or std::string), or nothing when it does not convert exactly.
template <class T>
std::optional<T> ReadAs(const SaveValue& value);

// True when `value` reads as the type that `other` holds.
bool ReadsAsTypeOf(const SaveValue& value, const SaveValue& other);

// For log lines: "the int 7", "the float 2.5", "the text "abc"".
std::string Describe(const SaveValue& value);
// "an int", "a float", "text": the type T, or the type that `value` holds.
template <class T>
const char* TypeNoun();
const char* TypeNounOf(const SaveValue& value);

}  // namespace platform
