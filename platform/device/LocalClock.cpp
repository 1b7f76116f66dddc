/*
 * Answers the local date and time from one of two sources, and converts such times to and from
 * fixed text. An optional start shared by the whole process picks the source: while it is set, Now
 * adds the runtime's game time to it, otherwise it asks the system. Parse and ParseMinutes share
 * one strict parser that checks shape, digits and ranges in that order.
 */
#include "platform/device/LocalClock.h"

#include <cstdio>
#include <ctime>

#include "platform/core/Runtime.h"

namespace platform {
namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

std::optional<LocalClock::TimePoint>& SetStart() {
  static std::optional<LocalClock::TimePoint> start;
  return start;
}

LocalClock::TimePoint RealNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  const std::chrono::year_month_day date{
      std::chrono::year{local.tm_year + 1900},
      std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
      std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
  return std::chrono::local_days{date} + hours{local.tm_hour} + minutes{local.tm_min} +
         seconds{local.tm_sec};
}

seconds GameTime() {
  const Runtime* runtime = Runtime::CurrentOrNull();
  if (runtime == nullptr) return seconds{0};
  // Fractions are cut off: at 12.9 seconds of game time the clock has moved on by 12.
  return seconds{static_cast<int64_t>(runtime->clock().time)};
}

// Reads exactly `count` digits at `at`; nothing when any of them is not a digit.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "YYYY-MM-DD HH:MM" and, with seconds, ":SS" after it.
std::optional<LocalClock::TimePoint> ParseForm(std::string_view text, bool withSeconds) {
  const size_t length = withSeconds ? 19 : 16;
  // The exact length comes first because the fixed indexes below, and those in Digits, have no
  // bounds checks of their own.
  if (text.size() != length) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return std::nullopt;
  if (withSeconds && text[16] != ':') return std::nullopt;
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2);
  const auto minute = Digits(text, 14, 2);
  const auto second = withSeconds ? Digits(text, 17, 2) : std::optional<int>(0);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year},
                                         std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Without ok() an impossible day would roll over in the conversion: 2023-02-30 would become
  // 2023-03-02.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  return std::chrono::local_days{date} + hours{*hour} + minutes{*minute} + seconds{*second};
}

}  // namespace

LocalClock::TimePoint LocalClock::Now() {
  if (SetStart()) return *SetStart() + GameTime();
  return RealNow();
}

void LocalClock::Set(TimePoint start) {
  SetStart() = start;
}

void LocalClock::UseRealTime() {
  SetStart().reset();
}

bool LocalClock::isSet() {
  return SetStart().has_value();
}

std::string LocalClock::Format(TimePoint time) {
  // floor rounds towards the earlier day, so the time of day stays non-negative before 1970 too:
  // one second before the epoch is 23:59:59 of the previous day.
  const auto day = std::chrono::floor<days>(time);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss<seconds> clock{time - day};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<LocalClock::TimePoint> LocalClock::Parse(std::string_view text) {
  return ParseForm(text, true);
}

std::optional<LocalClock::TimePoint> LocalClock::ParseMinutes(std::string_view text) {
  return ParseForm(text, false);
}

}  // namespace platform
