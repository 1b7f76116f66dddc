// Control values stay in their ranges: fill amounts, slider values with their
// whole-number rounding and range changes, and character counts of UTF-8 text.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Utf8.h"
#include "tests/support/Harness.h"

namespace {

using platform::Image;
using platform::Slider;
using testing_support::Harness;

// Sets values on image fills, sliders and UTF-8 text helpers and checks what is kept, in tables of
// input and expected result. Values out of range are clamped, while NaN is refused with an error
// line and the previous value stays. That is why 0.5 is set before the NaN here: neither a reset
// to 0 nor a clamp to 1 could pass for it.
TEST(Image, FillAmountIsClampedToZeroOneAndNaNIsRefused) {
  struct Case {
    float set, expected;
  };
  const Case cases[] = {{0.35f, 0.35f}, {-0.2f, 0.0f}, {1.7f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}};
  Harness h;
  auto& image = h.Create("NosFill").AddComponent<Image>();
  for (const Case& c : cases) {
    image.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image.fillAmount(), c.expected) << c.set;
  }
  image.SetFillAmount(0.5f);
  image.SetFillAmount(std::nanf(""));
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.5f);
  EXPECT_EQ(h.log->ErrorLines(),
            std::vector<std::string>{"Image \"NosFill\": fill amount NaN ignored"});
}

TEST(Slider, ValuesAreClampedToTheRangeAndRoundedForWholeNumbers) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rounding comes before
  // clamping, so 9.6 becomes 10 and is then cut to the maximum 9.7, which leaves a value that is
  // not whole.
  const Case cases[] = {
      {0, 10, false, 9.7f, 9.7f},  {0, 10, false, 10.5f, 10.0f},   {0, 10, false, -3.0f, 0.0f},
      {0, 10, true, 3.4f, 3.0f},   {0, 10, true, 2.5f, 2.0f},      {0, 10, true, 3.5f, 4.0f},
      {0, 9.7f, true, 9.6f, 9.7f}, {-5, 5, false, -4.25f, -4.25f},
  };
  Harness h;
  auto& slider = h.Create("Bar").AddComponent<Slider>();
  for (const Case& c : cases) {
    slider.SetMinValue(c.min);
    slider.SetMaxValue(c.max);
    slider.SetWholeNumbers(c.whole);
    slider.SetValue(c.set);
    EXPECT_FLOAT_EQ(slider.value(), c.expected)
        << c.set << " in [" << c.min << ", " << c.max << "]" << (c.whole ? " whole" : "");
  }
}

TEST(Slider, ChangesAreReportedOnceAndANewRangeMovesTheValue) {
  Harness h;
  auto& slider = h.Create("Health").AddComponent<Slider>();
  std::vector<float> seen;
  slider.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  // Reports come only from real changes. The second 100 and the 130, clamped to 100, are silent;
  // the maximum 60 pulls the value down and reports 60; 20 is set silently; the minimum 30 lifts
  // it and reports 30.
  slider.SetMaxValue(100.0f);
  slider.SetValue(100.0f);
  slider.SetValue(100.0f);
  slider.SetValue(130.0f);
  slider.SetMaxValue(60.0f);
  slider.SetValueWithoutNotify(20.0f);
  slider.SetMinValue(30.0f);
  EXPECT_EQ(seen, (std::vector<float>{100.0f, 60.0f, 30.0f}));
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.0f);
  // Halfway through the range 30 to 60 is 30 + 0.5 * 30 = 45.
  slider.SetNormalizedValue(0.5f);
  EXPECT_FLOAT_EQ(slider.value(), 45.0f);

  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.value(), 45.0f);
  EXPECT_EQ(h.log->ErrorLines(), std::vector<std::string>{"Slider \"Health\": value NaN ignored"});
}

TEST(Utf8, CountsCutsAndDeletesWholeCharacters) {
  namespace utf8 = platform::utf8;
  struct Case {
    std::string text;
    size_t count;
    std::string firstTwo;
    std::string withoutLast;
  };
  // Characters are counted, not bytes: "a€😀" has 1 + 3 + 4 bytes but counts 3. The empty text
  // checks that PopBack accepts having nothing to remove.
  const Case cases[] = {
      {"", 0, "", ""},
      {"ab", 2, "ab", "a"},
      {"现金不足", 4, "现金", "现金不"},
      {"a€😀", 3, "a€", "a€"},
      {"\xe7\x8e", 2, "\xe7\x8e", "\xe7"},         // a cut-off character: each byte on its own
      {"x\xff\xe7\x8e\xb0", 3, "x\xff", "x\xff"},  // a stray byte before a whole character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::CharacterCount(c.text), c.count) << c.text;
    EXPECT_EQ(utf8::Prefix(c.text, 2), c.firstTwo) << c.text;
    // PopBack edits in place, so it works on a copy and the case stays intact.
    std::string popped = c.text;
    utf8::PopBack(popped);
    EXPECT_EQ(popped, c.withoutLast) << c.text;
  }
}

}  // namespace
