/*
 * Hands each log entry to a list of sinks shared by the whole process, in the order they were
 * added, with one mutex guarding both the list and the writing.
 */
#include "platform/log/Log.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform::log {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::shared_ptr<LogSink>> sinks;
};

Registry& Sinks() {
  // Built on first use, so code that logs while other statics are still being set up finds a
  // working list.
  static Registry registry;
  return registry;
}

void Write(LogLevel level, std::string_view text) {
  LogEntry entry{level, std::string(text)};
  Registry& registry = Sinks();
  // Held while the sinks run, so a sink's Write must not log or add or remove sinks: that would
  // lock the same mutex again.
  std::lock_guard lock(registry.mutex);
  for (const auto& sink : registry.sinks) sink->Write(entry);
}

}  // namespace

void Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void AddSink(std::shared_ptr<LogSink> sink) {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  registry.sinks.push_back(std::move(sink));
}

void RemoveSink(const LogSink* sink) {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  std::erase_if(registry.sinks, [sink](const auto& s) { return s.get() == sink; });
}

void RemoveAllSinks() {
  Registry& registry = Sinks();
  std::lock_guard lock(registry.mutex);
  registry.sinks.clear();
}

std::string FormatLine(const LogEntry& entry) {
  std::string line = entry.level == LogLevel::Error ? "[error] " : "";
  line.reserve(line.size() + entry.text.size());
  for (char c : entry.text) {
    if (c == '\n') {
      line += "\\n";
    } else if (c != '\r') {
      line += c;
    }
  }
  return line;
}

}  // namespace platform::log
