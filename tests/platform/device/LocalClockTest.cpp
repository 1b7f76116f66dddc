// The local clock: its strict text forms, and a set clock that moves on with game time.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/LocalClock.h"
#include "tests/support/Harness.h"

namespace {

using platform::LocalClock;

// Each row goes through one of the two parsers. Accepted rows are then formatted and parsed again,
// so reading and writing must agree to the second.
TEST(LocalClock, ReadsOnlyTheFixedFormsAndWritesWhatItReads) {
  struct Case {
    const char* text;
    // Chooses ParseMinutes when true and Parse when false. The same text can pass one and fail the
    // other: "2026-03-02 08:05" is valid for the first and rejected by the second.
    bool minutesForm;
    bool valid;
  };
  const std::vector<Case> cases = {
      {"2026-03-02 08:05", true, true},     {"2024-02-29 23:59", true, true},
      {"2025-02-29 10:00", true, false},  // no leap day that year
      {"2026-04-31 10:00", true, false},    {"2026-13-01 10:00", true, false},
      {"2026-00-01 10:00", true, false},    {"2026-03-02 24:00", true, false},
      {"2026-03-02 10:60", true, false},    {"2026-3-2 8:05", true, false},
      {"2026-03-02T08:05", true, false},    {"2026-03-02 08:05 ", true, false},
      {" 2026-03-02 08:05", true, false},   {"+026-03-02 08:05", true, false},
      {"2026-03-02 08:05:00", true, false}, {"", true, false},
      {"2026-03-02 08:05:09", false, true}, {"2026-03-02 08:05:60", false, false},
      {"2026-03-02 08:05", false, false},   {"02/03/2026 08:05:09", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<LocalClock::TimePoint> read =
        c.minutesForm ? LocalClock::ParseMinutes(c.text) : LocalClock::Parse(c.text);
    ASSERT_EQ(read.has_value(), c.valid);
    if (!read) continue;
    const std::string written = LocalClock::Format(*read);
    // Format writes the seconds even for a time read without them, so "2026-03-02 08:05" comes
    // back as "2026-03-02 08:05:00".
    EXPECT_EQ(written, c.minutesForm ? std::string(c.text) + ":00" : std::string(c.text));
    EXPECT_EQ(LocalClock::Parse(written), read);
  }
}

TEST(LocalClock, ASetClockMovesOnWithGameTimeAndTheRealOneComesBack) {
  testing_support::Harness h;
  // The set time is static state of LocalClock, not part of the harness, so the test has to hand
  // the clock back with UseRealTime before it ends.
  LocalClock::Set(*LocalClock::ParseMinutes("2026-12-31 23:59"));
  EXPECT_TRUE(LocalClock::isSet());
  EXPECT_EQ(LocalClock::Format(LocalClock::Now()), "2026-12-31 23:59:00");
  h.frameSeconds = 0.25f;
  // 23:59:00 plus 62.5 s is 00:00:02.5 on the next day, here also the next year, and Format drops
  // the half second. A step of 0.25 is exact in binary, so 250 frames add up without rounding
  // error.
  h.RunFrames(250);  // 62.5 s of game time
  EXPECT_EQ(LocalClock::Format(LocalClock::Now()), "2027-01-01 00:00:02");
  LocalClock::UseRealTime();
  EXPECT_FALSE(LocalClock::isSet());
  EXPECT_NE(LocalClock::Format(LocalClock::Now()), "2027-01-01 00:00:02");
}

}  // namespace
