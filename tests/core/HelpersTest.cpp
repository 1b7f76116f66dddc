// Saturating money arithmetic and blank-name detection.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/BlankText.h"
#include "core/SaturatingMath.h"

namespace {

// Tests two small helpers with tables of cases: addition and subtraction that stop at the int32_t
// limits, and the check for text made only of white space. Neither needs a runtime, so each row is
// just a direct call.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(SaturatingMath, StopsAtThe32BitLimitsInsteadOfWrapping) {
  struct Case {
    int32_t a;
    int32_t b;
    int32_t sum;
    int32_t difference;
  };
  // Each row checks both operations on the same pair. The last two show where clamping starts: 0 -
  // kMin is 2147483648, one too many, and is cut to kMax, while -1 - kMin is exactly kMax and
  // fits.
  for (const Case& c : std::vector<Case>{{500, 250, 750, 250},
                                         {0, -20, -20, 20},
                                         {kMax, 1, kMax, kMax - 1},
                                         {kMax, kMax, kMax, 0},
                                         {kMax - 5, 10, kMax, kMax - 15},
                                         {kMax, -1, kMax - 1, kMax},
                                         {kMin, -1, kMin, kMin + 1},
                                         {kMin, kMin, kMin, 0},
                                         {kMin, 1, kMin + 1, kMin},
                                         {0, kMin, kMin, kMax},
                                         {-1, kMin, kMin, kMax}}) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(c.sum, game::SaturatingAdd(c.a, c.b));
    EXPECT_EQ(c.difference, game::SaturatingSub(c.a, c.b));
  }
}

TEST(BlankText, OnlyWhiteSpaceCountsAsBlank) {
  struct Case {
    const char* text;
    bool blank;
  };
  // The escapes are UTF-8 bytes. One visible character makes the whole text not blank, and so does
  // an incomplete sequence: "\xC2" alone is not blank, although it is the first byte of the
  // no-break space.
  for (const Case& c : std::vector<Case>{{"", true},
                                         {" ", true},
                                         {" \t\r\n\v\f", true},
                                         {"\xC2\xA0", true},                   // no-break space
                                         {"\xE3\x80\x80 \xE3\x80\x80", true},  // ideographic
                                         {"\xE2\x80\x83\xE2\x80\xA8", true},  // em space, line sep.
                                         {"Player01", false},
                                         {"  Ana  ", false},
                                         {"\xE6\x9D\x8E", false},              // 李
                                         {"\xE3\x80\x80\xE6\x9D\x8E", false},  // space, then 李
                                         {"\xC2", false},                      // a cut-off sequence
                                         {"\xE2\x80", false},
                                         {"_", false}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.blank, game::IsBlank(c.text));
  }
}

}  // namespace
