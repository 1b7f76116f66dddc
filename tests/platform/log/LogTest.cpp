// The log: the capture keeps the game's text as logged; the text sinks write
// one line per entry and mark errors.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/log/LogSinks.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::LogEntry;
using platform::LogLevel;

// The capture receives what the free log functions write while it exists. It keeps the raw text: a
// line break inside an entry stays in that entry, so three calls give three entries.
TEST(Log, TheCaptureKeepsTextsAndLevelsExactly) {
  testing_support::LogCapture capture;
  platform::log::Info("Maps are loading");
  platform::log::Error("Release Status False\nsecond line");
  platform::log::Info("现金不足");
  std::vector<LogEntry> entries = capture->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, LogLevel::Info);
  EXPECT_EQ(entries[1].level, LogLevel::Error);
  EXPECT_EQ(entries[1].text, "Release Status False\nsecond line");
  EXPECT_EQ(capture->Lines()[2], "现金不足");
  EXPECT_EQ(capture->Count("Maps are loading"), 1);
}

// A line break inside an entry becomes a backslash and an n, so that each entry stays on one line.
// "\r\n" gives the same two characters, with no trace of the carriage return.
TEST(Log, TextSinksWriteOneLinePerEntryAndMarkErrors) {
  struct Case {
    LogEntry entry;
    std::string line;
  };
  std::vector<Case> cases = {
      {{LogLevel::Info, "Score is 300"}, "Score is 300"},
      {{LogLevel::Error, "save.db is unreadable"}, "[error] save.db is unreadable"},
      {{LogLevel::Info, "two\nlines\r\n"}, "two\\nlines\\n"},
      {{LogLevel::Info, ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::log::FormatLine(c.entry), c.line);
}

// Two sinks open the same path one after the other, as two runs of the game would. The second must
// append, or the first two lines would be lost.
TEST(Log, TheFileSinkAppendsLinesThatSurviveTheSink) {
  testing_support::TempDir dir;
  const auto path = dir / "game.log";
  {
    auto sink = std::make_shared<platform::FileSink>(path);
    ASSERT_TRUE(sink->IsOpen());
    platform::log::AddSink(sink);
    platform::log::Info("first");
    platform::log::Error("second\nhalf");
    // Without the removal the first sink would stay registered, and "next run" would reach the
    // file through both sinks.
    platform::log::RemoveSink(sink.get());
  }
  {
    auto sink = std::make_shared<platform::FileSink>(path);
    platform::log::AddSink(sink);
    platform::log::Info("next run");
    platform::log::RemoveSink(sink.get());
  }
  // Reads the file after both sinks have been removed. The expected "\\n" is a backslash and an n,
  // not a line break.
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "[error] second\\nhalf", "next run"}));
}

TEST(Log, AFileSinkThatCannotOpenReportsItAndWritesNothing) {
  platform::FileSink sink("/nonexistent-dir/game.log");
  EXPECT_FALSE(sink.IsOpen());
  // Nothing is checked after this call; the test passes if writing to an unopened sink returns
  // normally.
  sink.Write({LogLevel::Info, "dropped"});
}

}  // namespace
