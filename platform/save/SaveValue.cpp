/*
 * Converts a stored value between int, float and text, giving nothing unless the result is exact,
 * and words values and types for log lines. Each ReadAs tries its own type first, then the other
 * alternatives through the helpers above it. ReadsAsTypeOf and TypeNounOf visit a variant to pick
 * the matching template specialization at run time.
 */
#include "platform/save/SaveValue.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace platform {
namespace {

// The whole text as a decimal T; "5000" and "0.5" read, " 5", "5e3" as an int or "nan" do not.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
  T value{};
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and stops at the first character it cannot use, so "12ab" leaves
  // `stop` short of `end`. A number too large for T, such as "3000000000" as an int, sets `error`.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "inf" and "nan" as floats, so they are refused here.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

std::optional<int32_t> FloatAsInt(float value) {
  constexpr float kTwoTo31 = 2147483648.0f;
  if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
  // Checked before the cast, because converting an out-of-range float to an int is undefined. The
  // range is lopsided: -2147483648.0f passes, 2147483648.0f does not.
  if (value < -kTwoTo31 || value >= kTwoTo31) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<float> IntAsFloat(int32_t value) {
  // 16777217 rounds to 16777216.0f, so comparing back refuses it. The comparison uses int64_t
  // because 2147483647 rounds up to 2147483648.0f, which int32_t cannot hold.
  const auto converted = static_cast<float>(value);
  // Above 2^24 not every int has a float of its own.
  if (static_cast<int64_t>(converted) != value) return std::nullopt;
  return converted;
}

}  // namespace

template <>
std::optional<int32_t> ReadAs<int32_t>(const SaveValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return *i;
  if (const auto* f = std::get_if<float>(&value)) return FloatAsInt(*f);
  return ParseWhole<int32_t>(std::get<std::string>(value));
}

template <>
std::optional<float> ReadAs<float>(const SaveValue& value) {
  if (const auto* f = std::get_if<float>(&value)) return *f;
  if (const auto* i = std::get_if<int32_t>(&value)) return IntAsFloat(*i);
  return ParseWhole<float>(std::get<std::string>(value));
}

template <>
std::optional<std::string> ReadAs<std::string>(const SaveValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::nullopt;
}

bool ReadsAsTypeOf(const SaveValue& value, const SaveValue& other) {
  // Only the type of `other` matters, not its content: the text "5000" against any int gives true,
  // 2.5f against any int gives false.
  return std::visit(
      [&value](const auto& kept) {
        return ReadAs<std::decay_t<decltype(kept)>>(value).has_value();
      },
      other);
}

std::string Describe(const SaveValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return "the int " + std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) {
    char digits[32];
    // Without a precision, to_chars writes the shortest digits that read back as the same float,
    // so 2.5f shows as 2.5.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, *f);
    return "the float " + std::string(digits, error == std::errc() ? end : digits);
  }
  return "the text \"" + std::get<std::string>(value) + "\"";
}

template <>
const char* TypeNoun<int32_t>() {
  return "an int";
}
template <>
const char* TypeNoun<float>() {
  return "a float";
}
template <>
const char* TypeNoun<std::string>() {
  return "text";
}

const char* TypeNounOf(const SaveValue& value) {
  return std::visit([](const auto& held) { return TypeNoun<std::decay_t<decltype(held)>>(); },
                    value);
}

}  // namespace platform
