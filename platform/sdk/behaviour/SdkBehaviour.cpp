/*
 * Parses a comma-separated list of key=value settings over a default-constructed SdkBehaviour.
 * ParseSdkBehaviour cuts off one pair at a time, checks its form and that the key is new, and
 * passes it to Apply, which converts the value and stores it in the matching field. The first
 * problem ends the parse: Fail writes the message if the caller gave a string for it, and the
 * caller gets no partly filled result. Empty text yields the defaults.
 */
#include "platform/sdk/behaviour/SdkBehaviour.h"

#include <charconv>
#include <set>

namespace platform::sdk {
namespace {

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number has to take up the whole text, so "1.5s" is refused. NaN is the one value unequal
  // to itself; it has to go here, because both range comparisons in Apply would be false for it.
  if (text.empty() || ec != std::errc() || ptr != end || !(value == value)) return std::nullopt;
  return value;
}

// Looks `value` up among the named choices.
template <class T>
std::optional<T> ParseChoice(std::string_view value,
                             std::initializer_list<std::pair<std::string_view, T>> choices) {
  for (const auto& [name, choice] : choices) {
    if (name == value) return choice;
  }
  return std::nullopt;
}

bool Apply(std::string_view key, std::string_view value, SdkBehaviour& out, std::string* error) {
  const std::string where = std::string(key) + "=" + std::string(value);
  if (key == "fill" || key == "latency") {
    std::optional<float> number = ParseFloat(value);
    const bool fill = key == "fill";
    if (!number || *number < 0.0f || (fill && *number > 1.0f)) {
      return Fail(error, "bad value in " + where + (fill ? " (0 to 1)" : " (seconds, 0 or more)"));
    }
    (fill ? out.ads.fill : out.ads.latency) = *number;
    return true;
  }
  if (key == "watch") {
    auto watch = ParseChoice<WatchBehaviour>(value, {{"full", WatchBehaviour::Full},
                                                     {"skip", WatchBehaviour::Skip},
                                                     {"never", WatchBehaviour::Never}});
    if (!watch) return Fail(error, "bad value in " + where + " (full, skip or never)");
    out.ads.watch = *watch;
    return true;
  }
  if (key == "online") {
    auto online = ParseChoice<bool>(value, {{"0", false}, {"1", true}});
    if (!online) return Fail(error, "bad value in " + where + " (0 or 1)");
    out.online = *online;
    return true;
  }
  if (key == "geo") {
    auto geo = ParseChoice<ConsentGeography>(
        value, {{"eea", ConsentGeography::Eea}, {"other", ConsentGeography::Other}});
    if (!geo) return Fail(error, "bad value in " + where + " (eea or other)");
    out.consent.geography = *geo;
    return true;
  }
  if (key == "consent") {
    auto required = ParseChoice<bool>(value, {{"required", true}, {"notrequired", false}});
    if (!required) return Fail(error, "bad value in " + where + " (required or notrequired)");
    out.consent.required = *required;
    return true;
  }
  return Fail(error, "unknown key in " + where);
}

}  // namespace

std::optional<SdkBehaviour> ParseSdkBehaviour(std::string_view text, std::string* error) {
  SdkBehaviour behaviour;
  std::set<std::string_view> seen;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view pair = text.substr(0, comma);
    // With "fill=0.8,online=0" the first round takes "fill=0.8" and leaves "online=0"; the second
    // finds no comma and leaves nothing, which ends the loop.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // A trailing comma also leaves nothing, and the loop would end without noticing the missing
    // pair. An empty pair elsewhere has no equals sign and fails below.
    if (comma != std::string_view::npos && text.empty()) {
      Fail(error, "empty pair at the end");
      return std::nullopt;
    }
    const size_t equals = pair.find('=');
    if (equals == std::string_view::npos) {
      Fail(error, "expected key=value, got \"" + std::string(pair) + "\"");
      return std::nullopt;
    }
    const std::string_view key = pair.substr(0, equals);
    // The views in the set point into the caller's text, which outlives this call.
    if (!seen.insert(key).second) {
      Fail(error, "key given twice: " + std::string(key));
      return std::nullopt;
    }
    if (!Apply(key, pair.substr(equals + 1), behaviour, error)) return std::nullopt;
  }
  return behaviour;
}

}  // namespace platform::sdk
