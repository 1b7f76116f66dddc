#pragma once
// The analytics service: named events of play. Each event is a log line
// ("Analytics event: <name>") and one JSON object per line in
// analytics.jsonl in the data directory:
//   {"event":"<name>","time":"2024-05-01T14:03:22.125+08:00"}
// the time being local, ISO 8601 with its offset from UTC. A file that cannot
// be written gets one error line; the events still go to the log. Safe to
// call from any thread (the ad SDKs report on their own).

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string_view>

#include "platform/core/RuntimeModule.h"

namespace platform {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class Analytics : public RuntimeModule {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  explicit Analytics(std::filesystem::path dataDirectory,
                     WallClock now = std::chrono::system_clock::now);
  ~Analytics() override;
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  void LogEvent(std::string_view name);

 private:
  void Append(const std::string& line);  // holding mutex_
  void Fail(const char* what, int error);

  const std::filesystem::path path_;
  const WallClock now_;
  std::mutex mutex_;
  std::FILE* file_ = nullptr;  // opened on the first event
  bool failed_ = false;        // reported once; only the log gets events after
};

}  // namespace platform
