#pragma once
// The three sinks of the log: standard error, a file in the data directory
// (game.log), and a capture that tests read.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

class StderrSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;
};

// Appends to the file; each line is flushed so a crash loses nothing logged.
class FileSink : public LogSink {
 public:
  explicit FileSink(const std::filesystem::path& path);
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  void Write(const LogEntry& entry) override;

 private:
  std::FILE* file_ = nullptr;
};

// Keeps every entry as logged, for tests.
class CaptureSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Lines() const;  // texts of all entries, in order
  std::vector<std::string> ErrorLines() const;
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
};

}  // namespace platform
