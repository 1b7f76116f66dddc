/*
 * Adds a capturing sink to the platform's log on construction and removes that same sink on
 * destruction; the two operators give a test access to what it caught in between.
 */
#pragma once
// Captures the log for the lifetime of a test.

#include <memory>

#include "platform/log/LogSinks.h"

namespace testing_support {

class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<platform::CaptureSink>()) { platform::log::AddSink(sink_); }
  ~LogCapture() { platform::log::RemoveSink(sink_.get()); }
  // A copy would share the sink, and the first of the two to go would end the capture for both.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  platform::CaptureSink& operator*() const { return *sink_; }
  platform::CaptureSink* operator->() const { return sink_.get(); }

 private:
  std::shared_ptr<platform::CaptureSink> sink_;
};

}  // namespace testing_support
