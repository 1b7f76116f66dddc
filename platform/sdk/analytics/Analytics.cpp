/*
 * Turns each event name into a timestamped JSON object, logs the name and appends the object as
 * one line to a file that stays open between events. LogEvent builds the line before taking the
 * mutex, then logs and appends while holding it, so events reach both outputs in the same order.
 * The first open or write error goes through Fail, which closes the file and makes Append return
 * at once from then on.
 */
#include "platform/sdk/analytics/Analytics.h"

#include <cerrno>
#include <ctime>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Local time, ISO 8601 with milliseconds and the offset: 2024-05-01T14:03:22.125+08:00.
std::string LocalTimestamp(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  const auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count();
  // Division truncates towards zero, so a time before 1970 needs the second below: -1 ms gives
  // second -1 and fraction 999.
  const auto seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
  const auto fraction = static_cast<int>((millis % 1000 + 1000) % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  // For instance -12600 seconds become -210 minutes, printed as -03:30.
  const long offset = local.tm_gmtoff / 60;  // minutes east of UTC
  const long whole = offset < 0 ? -offset : offset;
  char text[64];
  std::snprintf(text, sizeof text, "%s.%03d%c%02ld:%02ld", date, fraction, offset < 0 ? '-' : '+',
                whole / 60, whole % 60);
  return text;
}

}  // namespace

Analytics::Analytics(std::filesystem::path dataDirectory, WallClock now)
    : path_(std::move(dataDirectory) / kAnalyticsFileName), now_(std::move(now)) {}

Analytics::~Analytics() {
  if (file_ != nullptr) std::fclose(file_);
}

void Analytics::LogEvent(std::string_view name) {
  const nlohmann::json event = {{"event", std::string(name)}, {"time", LocalTimestamp(now_())}};
  // Bytes that are not UTF-8 become U+FFFD rather than dropping the event.
  const std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::lock_guard<std::mutex> lock(mutex_);
  log::Info("Analytics event: " + std::string(name));
  Append(line);
}

void Analytics::Append(const std::string& line) {
  if (failed_) return;
  if (file_ == nullptr) {
    file_ = std::fopen(path_.c_str(), "a");
    if (file_ == nullptr) return Fail("cannot open", errno);
  }
  // Flushing per event hands the line to the system before LogEvent returns and brings write
  // errors up here.
  if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF ||
      std::fflush(file_) != 0) {
    Fail("cannot write", errno);
  }
}

void Analytics::Fail(const char* what, int error) {
  failed_ = true;
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  log::Error(std::string("Analytics: ") + what + " " + path_.string() + " (" +
             std::generic_category().message(error) + "); events go to the log only");
}

}  // namespace platform
