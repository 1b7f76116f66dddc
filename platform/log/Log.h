#pragma once
// The game's diagnostic log: ordinary lines and error lines, nothing else.
// Lines go to every attached sink. Safe to call from any thread (the ad and
// consent SDKs report on their own threads).

#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Error };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;  // exactly as the game logged it
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(const LogEntry& entry) = 0;
};

namespace log {

void Info(std::string_view text);
void Error(std::string_view text);

void AddSink(std::shared_ptr<LogSink> sink);
void RemoveSink(const LogSink* sink);
void RemoveAllSinks();

// One line per entry for text sinks: errors begin with "[error] ", and line
// breaks inside an entry are written as the two characters "\n".
std::string FormatLine(const LogEntry& entry);

}  // namespace log
}  // namespace platform
