/*
 * Writes log entries to standard error or a file as single formatted lines, or keeps them
 * unformatted in memory behind a mutex for later queries.
 */
#include "platform/log/LogSinks.h"

#include <algorithm>
#include <iostream>

namespace platform {

void StderrSink::Write(const LogEntry& entry) {
  std::string line = log::FormatLine(entry);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

FileSink::FileSink(const std::filesystem::path& path) {
  // A failed open leaves file_ null; Write then drops its entries and the destructor has nothing
  // to close.
  file_ = std::fopen(path.c_str(), "a");
}

FileSink::~FileSink() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(const LogEntry& entry) {
  if (file_ == nullptr) return;
  std::string line = log::FormatLine(entry);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

void CaptureSink::Write(const LogEntry& entry) {
  std::lock_guard lock(mutex_);
  entries_.push_back(entry);
}

std::vector<LogEntry> CaptureSink::Entries() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so the caller can go through it while other threads keep
  // logging.
  return entries_;
}

std::vector<std::string> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& e : entries_) lines.push_back(e.text);
  return lines;
}

std::vector<std::string> CaptureSink::ErrorLines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& e : entries_) {
    if (e.level == LogLevel::Error) lines.push_back(e.text);
  }
  return lines;
}

bool CaptureSink::Contains(const std::string& text) const {
  // Takes no lock itself: Count locks mutex_, which is not recursive.
  return Count(text) > 0;
}

int CaptureSink::Count(const std::string& text) const {
  std::lock_guard lock(mutex_);
  // Counts entries of either level whose whole text is equal; a part of a line does not match.
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const auto& e) { return e.text == text; }));
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace platform
