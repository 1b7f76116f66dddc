#pragma once
// The lines of a run that its report needs: the analytics events and the
// error lines. Added as a log sink for the run's length.

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace game::autoplay {

inline constexpr char kAnalyticsPrefix[] = "Analytics event: ";

class RunLog : public platform::LogSink {
 public:
  void Write(const platform::LogEntry& entry) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entry.level == platform::LogLevel::Error) errors_.push_back(entry.text);
    if (entry.text.starts_with(kAnalyticsPrefix)) analytics_.push_back(entry.text);
  }
  std::vector<std::string> analytics() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return analytics_;
  }
  int errors() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(errors_.size());
  }
  std::vector<std::string> errorLines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return errors_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> analytics_;
  std::vector<std::string> errors_;
};

}  // namespace game::autoplay
