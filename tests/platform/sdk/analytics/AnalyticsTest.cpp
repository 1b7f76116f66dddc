// Analytics events: a log line each and one JSON object per line in the data
// directory, names escaped, local time with its offset; an unwritable file
// is reported once; events from two threads stay whole lines.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/analytics/Analytics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Analytics;
using testing_support::LogCapture;
using testing_support::TempDir;

// Drives the analytics writer against a temporary directory, then reads the file back as one JSON
// object per line and compares it with the captured log. A line that does not parse throws and
// fails the test, which is how torn or badly escaped lines show up. The writer is usually scoped
// so that it is destroyed before the file is read.
std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) {
    events.push_back(nlohmann::json::parse(line));  // throws on a broken line
  }
  return events;
}

// Sets the time zone for one test; POSIX zone strings need no zone database.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv("TZ")) saved_ = old;
    setenv("TZ", zone, 1);
    // tzset makes the C library take up the changed TZ; the destructor calls it again after
    // restoring.
    tzset();
  }
  ~TimeZone() {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  // Empty when TZ was not set at all, so the destructor unsets it rather than leaving an empty
  // string, which would be a different setting.
  std::optional<std::string> saved_;
};

TEST(Analytics, EachEventIsALogLineAndAnEscapedJsonLine) {
  const std::vector<std::string> names = {
      "LevelStart_Mode_Street Race_Level_3",
      "GameSuccess_Mode_\"警察\" 追逐_Level_12",
      "back\\slash, tab\tand\nline break",
  };
  LogCapture log;
  TempDir dir;
  {
    Analytics analytics(dir.path());
    for (const std::string& name : names) analytics.LogEvent(name);
    // The byte 0xFF never occurs in valid UTF-8. It must come back as U+FFFD, the bytes EF BF BD,
    // with the text around it intact.
    analytics.LogEvent("bad byte \xff here");
  }
  // This instance is still alive when the file is read, so its event must have reached the file
  // without waiting for the destructor.
  Analytics reopened(dir.path());
  reopened.LogEvent("GamePause_Mode_Chase_Level_1");

  const std::vector<nlohmann::json> events = ReadEvents(dir / platform::kAnalyticsFileName);
  // Three names, the bad byte and the reopened instance's event make 5. The assert stops the test
  // before the indexing below could run past the end.
  ASSERT_EQ(events.size(), 5u) << "a second instance appends";
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(events[i]["event"], names[i]);
    EXPECT_TRUE(log->Contains("Analytics event: " + names[i])) << names[i];
  }
  EXPECT_EQ(events[3]["event"], "bad byte \xEF\xBF\xBD here") << "replaced, not dropped";
  EXPECT_EQ(events[4]["event"], "GamePause_Mode_Chase_Level_1");
  const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}[+-]\d\d:\d\d)");
  for (const nlohmann::json& e : events) {
    EXPECT_EQ(e.size(), 2u) << e.dump();
    EXPECT_TRUE(std::regex_match(e["time"].get<std::string>(), iso)) << e.dump();
  }
  EXPECT_TRUE(log->ErrorLines().empty());
}

TEST(Analytics, TimesAreLocalWithTheirOffsetFromUtc) {
  struct Case {
    const char* zone;
    const char* expected;
  };
  // POSIX zone strings count westwards, so "CST-8" lies 8 hours ahead of UTC. The instant is
  // 22:13:20.250 UTC on 14 November, which there is 06:13:20.250 on the 15th; the half-hour zone
  // checks the minutes of the offset.
  const Case cases[] = {
      {"CST-8", "2023-11-15T06:13:20.250+08:00"},
      {"PST8", "2023-11-14T14:13:20.250-08:00"},
      {"IST-5:30", "2023-11-15T03:43:20.250+05:30"},
      {"UTC0", "2023-11-14T22:13:20.250+00:00"},
  };
  const auto when = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000250));
  for (const Case& c : cases) {
    TimeZone zone(c.zone);
    LogCapture log;
    TempDir dir;
    {
      Analytics analytics(dir.path(), [when] { return when; });
      analytics.LogEvent("tick");
    }
    const std::vector<nlohmann::json> events = ReadEvents(dir / platform::kAnalyticsFileName);
    ASSERT_EQ(events.size(), 1u) << c.zone;
    EXPECT_EQ(events[0]["time"], c.expected) << c.zone;
  }
}

TEST(Analytics, AnUnwritableFileIsReportedOnceAndEventsStillReachTheLog) {
  LogCapture log;
  TempDir dir;
  // A regular file stands where the data directory should be, so opening a file below it fails
  // with "Not a directory".
  std::ofstream(dir / "not-a-directory") << "x";
  const std::filesystem::path data = dir / "not-a-directory";
  Analytics analytics(data);
  analytics.LogEvent("LevelStart_On OpenWorld");
  analytics.LogEvent("GameRestart_Mode_ Open World");

  EXPECT_EQ(log->ErrorLines(),
            std::vector<std::string>{"Analytics: cannot open " +
                                     (data / platform::kAnalyticsFileName).string() +
                                     " (Not a directory); events go to the log only"});
  EXPECT_EQ(log->Count("Analytics event: LevelStart_On OpenWorld"), 1);
  EXPECT_EQ(log->Count("Analytics event: GameRestart_Mode_ Open World"), 1);
}

TEST(Analytics, EventsFromTwoThreadsStayWholeLinesInTheirOrder) {
  constexpr int kPerThread = 400;
  LogCapture log;
  TempDir dir;
  {
    Analytics analytics(dir.path());
    auto logMany = [&analytics](const std::string& prefix) {
      for (int i = 0; i < kPerThread; ++i) analytics.LogEvent(prefix + std::to_string(i));
    };
    std::thread ads(logMany, "广告回调_");
    std::thread game(logMany, "GamePause_Mode_");
    ads.join();
    game.join();
  }
  const std::vector<nlohmann::json> events = ReadEvents(dir / platform::kAnalyticsFileName);
  ASSERT_EQ(events.size(), 2u * kPerThread);
  // Each thread has its own counter, because the two may interleave freely but each must keep its
  // own order: ad 0, game 0, game 1, ad 1 passes, while game 1 before game 0 fails.
  int nextAd = 0;
  int nextGame = 0;
  for (const nlohmann::json& e : events) {
    const std::string name = e["event"];
    if (name.rfind("广告回调_", 0) == 0) {
      EXPECT_EQ(name, "广告回调_" + std::to_string(nextAd++));
    } else {
      EXPECT_EQ(name, "GamePause_Mode_" + std::to_string(nextGame++));
    }
  }
  EXPECT_EQ(nextAd, kPerThread);
  EXPECT_EQ(nextGame, kPerThread);
  // One log line for each event, 800 in all, and nothing else logged.
  EXPECT_EQ(log->Lines().size(), 2u * kPerThread);
}

}  // namespace
