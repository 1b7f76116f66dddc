/*
 * Adds number options to a CLI11 parser by registering each as a string and converting the text
 * here, so CLI11's own number reading is not used. One parser serves twice: the check refuses bad
 * text with a message, then the callback parses the same text again and stores it.
 */
#include "app/DecimalOption.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace game::drive {
namespace {

// The whole text as a decimal T, or nothing.
template <class T>
std::optional<T> ParseDecimal(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  std::from_chars_result parsed;
  if constexpr (std::is_floating_point_v<T>) {
    parsed = std::from_chars(text.data(), end, value, std::chars_format::general);
  } else {
    parsed = std::from_chars(text.data(), end, value, 10);
  }
  // from_chars stops at the first character it cannot use, so the end test refuses "12x" and also
  // "0x10", which reads as 0 and stops at the x.
  if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars also accepts "inf" and "nan" for floating types.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

template <class T>
std::string ExpectedForm() {
  if constexpr (std::is_floating_point_v<T>) {
    return "must be a decimal number";
  } else {
    return "must be a decimal whole number from " + std::to_string(std::numeric_limits<T>::min()) +
           " to " + std::to_string(std::numeric_limits<T>::max());
  }
}

}  // namespace

template <class T>
CLI::Option* AddDecimalOption(CLI::App& app, const std::string& name, T& target,
                              const std::string& description) {
  const CLI::Validator decimal(
      [](std::string& text) -> std::string {
        if (ParseDecimal<T>(text)) return {};
        return ExpectedForm<T>() + ", not " + text;
      },
      "");
  // The callback dereferences the result unchecked, relying on the check having run first.
  // `target` is held by reference and must outlive parsing.
  return app
      .add_option_function<std::string>(
          name, [&target](const std::string& text) { target = *ParseDecimal<T>(text); },
          description)
      ->check(decimal)
      ->type_name(std::is_floating_point_v<T> ? "FLOAT" : "INT");
}

// The template body is visible only here, so another number type needs its own instantiation to
// link.
template CLI::Option* AddDecimalOption<int32_t>(CLI::App&, const std::string&, int32_t&,
                                                const std::string&);
template CLI::Option* AddDecimalOption<uint64_t>(CLI::App&, const std::string&, uint64_t&,
                                                 const std::string&);
template CLI::Option* AddDecimalOption<float>(CLI::App&, const std::string&, float&,
                                              const std::string&);

}  // namespace game::drive
