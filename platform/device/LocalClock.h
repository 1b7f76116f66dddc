#pragma once
// The device's local date and time, to the second. By default it is the machine's real local
// time. Tests and scripted runs set a start instead: the clock then reads that start plus the
// game time of the running runtime, so the same frames read the same dates on every run.
// Set it before the game starts; it is read on the main thread.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class LocalClock {
 public:
  using TimePoint = std::chrono::local_seconds;

  static TimePoint Now();
  static void Set(TimePoint start);
  static void UseRealTime();
  static bool isSet();

  // "YYYY-MM-DD HH:MM:SS", fixed and locale-free.
  static std::string Format(TimePoint time);
  // Exactly the form Format writes; nothing for any other text or an impossible date.
  static std::optional<TimePoint> Parse(std::string_view text);
  // "YYYY-MM-DD HH:MM", as the command line sets the clock.
  static std::optional<TimePoint> ParseMinutes(std::string_view text);
};

}  // namespace platform
