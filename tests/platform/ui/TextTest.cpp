// Text on the CPU: UTF-8 decoding, the glyph atlas filled on demand and
// growing a page when full, advances, line breaks and alignment in a box.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/TestFont.h"
#include "tests/support/LogCapture.h"

namespace {

using platform::AtlasGlyph;
using platform::GlyphAtlas;
using platform::LayOutText;
using platform::Rect;
using platform::TextAnchor;
using platform::TextLayout;
using platform::TextStyle;

// Each case is walked as a caller would walk a string: decode at an offset, then step by the
// length of the character there. A broken byte yields one U+FFFD and a step of one byte, so the
// two bytes left of the cut-off three-byte character give two replacements, and after the stray
// 0x80 decoding picks up again at the z.
TEST(Utf8Decode, GivesCodePointsAndReplacesBrokenBytes) {
  struct Case {
    std::string text;
    std::vector<char32_t> codes;
  };
  const Case cases[] = {
      {"A", {U'A'}},
      {"é", {0xE9}},
      {"已被摧毁", {0x5DF2, 0x88AB, 0x6467, 0x6BC1}},
      {"\xF0\x9F\x9A\x97", {0x1F697}},
      {"a\xE7\x8E", {U'a', 0xFFFD, 0xFFFD}},  // a cut-off character
      {"\x80z", {0xFFFD, U'z'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> codes;
    // The length has to be at least 1 on a broken byte too, or this loop would never end.
    for (size_t at = 0; at < c.text.size(); at += platform::utf8::CharacterLength(c.text, at)) {
      codes.push_back(platform::utf8::Decode(c.text, at));
    }
    EXPECT_EQ(codes, c.codes) << c.text;
  }
}

struct Text : ::testing::Test {
  // The skip macro returns from SetUp, so without the font the atlas stays null; googletest then
  // leaves the test body out, and no test reaches the null pointer.
  void SetUp() override {
    font = testing_support::LoadUiFont();
    TC_SKIP_WITHOUT_FONT(font);
    atlas = std::make_unique<GlyphAtlas>(*font);
  }
  // Measured at 32 pixels, so it only matches layouts whose pixelHeight is 32. Asking also puts
  // the glyph into the shared atlas, which matters to a test that counts glyphs.
  float Advance(char32_t c) { return atlas->Glyph(c, 32).advance; }

  // Declared before the atlas that is built from it: members are destroyed in reverse order, so
  // the font goes last.
  std::unique_ptr<platform::Font> font;
  std::unique_ptr<GlyphAtlas> atlas;
};

TEST_F(Text, TheGamesChineseTextsHaveGlyphsAddedOnceEach) {
  for (char32_t c : std::u32string(U"已被摧毁现金不足名次自由驾驶")) {
    EXPECT_TRUE(font->HasGlyph(c)) << static_cast<uint32_t>(c);
  }
  const Rect box{0, 0, 1000, 100};
  LayOutText(*atlas, "现金不足", {}, box);
  EXPECT_EQ(atlas->glyphCount(), 4u);
  // The page's version stands for its contents: if it is unchanged after the next two layouts, no
  // glyph was drawn into the page again. The second text uses two characters of the first in
  // another order, so it must add nothing either.
  const uint32_t version = atlas->pages()[0].version;
  LayOutText(*atlas, "现金不足", {}, box);
  LayOutText(*atlas, "足金", {}, box);
  EXPECT_EQ(atlas->glyphCount(), 4u);
  EXPECT_EQ(atlas->pages()[0].version, version) << "nothing new was rasterised";
  TextStyle bigger;
  bigger.pixelHeight = 48;
  LayOutText(*atlas, "现金", bigger, box);
  // Four glyphs at the default size plus two at 48 pixels; the atlas keys a glyph by character and
  // size together.
  EXPECT_EQ(atlas->glyphCount(), 6u) << "another size is another glyph";
}

TEST_F(Text, AFullPageOpensTheNextAndGlyphsNeverOverlap) {
  // If each glyph took 30 x 30 pixels, a 128-pixel page would hold at most 16 of them, so 60
  // characters need several pages.
  GlyphAtlas small(*font, 128);
  std::vector<const AtlasGlyph*> glyphs;
  // The addresses are kept while later calls add glyphs and pages, so the test also relies on a
  // glyph's entry never moving once it has been handed out.
  for (char32_t c = 0x4E00; c < 0x4E00 + 60; ++c) glyphs.push_back(&small.Glyph(c, 30));
  ASSERT_GT(small.pages().size(), 1u);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const AtlasGlyph& a = *glyphs[i];
    ASSERT_GT(a.width, 0);
    EXPECT_LE(a.x + a.width, 128);
    EXPECT_LE(a.y + a.height, 128);
    EXPECT_FALSE(a.page == 0 && a.x < 3 && a.y < 3) << "the solid block stays clear";
    for (size_t j = 0; j < i; ++j) {
      const AtlasGlyph& b = *glyphs[j];
      // Two rectangles on one page are apart when one ends at or before the start of the other
      // along x or along y. Shared edges count as apart, since x + width is the first column past
      // the glyph.
      const bool apart = a.page != b.page || a.x >= b.x + b.width || b.x >= a.x + a.width ||
                         a.y >= b.y + b.height || b.y >= a.y + a.height;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  const auto& page0 = small.pages()[0].coverage;
  // Coverage is one byte a texel, row after row, so index 128 + 1 is the texel at (1, 1) on this
  // 128-wide page. Both samples lie in the solid block in the corner of page 0.
  EXPECT_EQ(page0[0], 0xFF);
  EXPECT_EQ(page0[128 + 1], 0xFF);
}

TEST_F(Text, ALineIsAsWideAsItsAdvancesAndAlignsInItsBox) {
  TextStyle style;
  style.pixelHeight = 32;
  const float width = Advance(U'名') + Advance(U'次');
  struct Case {
    TextAnchor anchor;
    float left;  // where the line starts in a box from x 100, 400 wide
  };
  const Case cases[] = {{TextAnchor::UpperLeft, 100.0f},
                        {TextAnchor::MiddleCenter, 100.0f + (400.0f - width) / 2.0f},
                        {TextAnchor::LowerRight, 500.0f - width}};
  // Below any caret height in a box that starts at y 50, so the first case passes; y grows
  // downwards.
  float previousTop = -1.0f;
  for (const Case& c : cases) {
    style.alignment = c.anchor;
    const TextLayout layout = LayOutText(*atlas, "名次", style, {100, 50, 400, 200});
    ASSERT_EQ(layout.lineWidths.size(), 1u);
    EXPECT_NEAR(layout.width(), width, 0.01f);
    // The caret stands after the last character, hence the line's start plus its whole width.
    EXPECT_NEAR(layout.caret.x, c.left + width, 1.0f);
    EXPECT_GT(layout.caret.y, previousTop) << "upper, middle and lower lie ever lower";
    previousTop = layout.caret.y;
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // A placed glyph's x is the edge of its bitmap; taking off the glyph's own left offset gives
    // the pen position where the line starts.
    EXPECT_NEAR(layout.glyphs[0].x - static_cast<float>(layout.glyphs[0].glyph->left), c.left,
                1.0f);
  }
}

TEST_F(Text, LinesBreakAtSpacesBetweenChineseCharactersAndWhereTheyMust) {
  TextStyle style;
  style.pixelHeight = 32;
  const float space = Advance(U' ');
  const float go = Advance(U'g') + Advance(U'o');
  struct Case {
    std::string text;
    float boxWidth;
    size_t lines;
  };
  // The extra 1 or 0.5 pixel keeps rounding from deciding a case. In the first, the space at the
  // break must not count towards the line: "go go" fits, but with its trailing space it would be
  // wider than the box.
  const Case cases[] = {
      {"go go go", go * 2 + space + 1, 2},      // "go go" / "go"
      {"go go go", go * 3 + space * 2 + 1, 1},  // fits
      {"已被摧毁", Advance(U'已') * 2 + 1, 2},  // two characters a line
      {"gogogogo", go + 0.5f, 4},               // no space: cut where it must
      {"go\ngo", 1000, 2},                      // a line break always breaks
  };
  for (const Case& c : cases) {
    const TextLayout layout = LayOutText(*atlas, c.text, style, {0, 0, c.boxWidth, 500});
    EXPECT_EQ(layout.lineWidths.size(), c.lines) << c.text << " in " << c.boxWidth;
    for (float w : layout.lineWidths) EXPECT_LE(w, std::max(c.boxWidth, go)) << c.text;
  }
  style.wrap = false;
  EXPECT_EQ(LayOutText(*atlas, "go go go", style, {0, 0, 10, 500}).lineWidths.size(), 1u);
}

// Rich text sizes what a <size=N> tag encloses (N in canvas units); anything that is not a
// whole size tag, and every tag of a text without rich text, shows as written.
TEST_F(Text, RichTextSizesWhatItsSizeTagsEncloseAndShowsOtherMarkupAsWritten) {
  TextStyle rich;
  rich.pixelHeight = 24;
  rich.richText = true;
  rich.unitPixels = 2.0f;  // a canvas drawn at twice its units
  TextStyle big = rich;
  big.pixelHeight = 64;
  const Rect box{0, 0, 1000, 500};
  // 32 canvas units at 2 pixels a unit are 64 pixels, so the tagged text must match the plain text
  // laid out at a pixelHeight of 64.
  const TextLayout tagged = LayOutText(*atlas, "<size=32>50%</size>", rich, box);
  const TextLayout plain = LayOutText(*atlas, "50%", big, box);
  ASSERT_EQ(tagged.glyphs.size(), plain.glyphs.size());
  for (size_t i = 0; i < plain.glyphs.size(); ++i) {
    // The atlas returns the same entry for the same character and size, so equal pointers prove
    // that the size was applied.
    EXPECT_EQ(tagged.glyphs[i].glyph, plain.glyphs[i].glyph);
    EXPECT_EQ(tagged.glyphs[i].x, plain.glyphs[i].x);
  }
  EXPECT_EQ(tagged.lineHeight, plain.lineHeight);

  const TextLayout mixed = LayOutText(*atlas, "a<size=32>b</size>c", rich, box);
  EXPECT_EQ(mixed.glyphs.size(), 3u);
  EXPECT_EQ(mixed.lineHeight, plain.lineHeight) << "a line is as tall as its largest characters";
  // Back to 24, not 48: pixelHeight is in pixels already, and unitPixels scales only the number in
  // a tag.
  EXPECT_EQ(mixed.glyphs[2].glyph, &atlas->Glyph(U'c', 24)) << "the size ends with its tag";

  struct Case {
    std::string text;
    bool richText;
    size_t glyphs;
  };
  // Each expected count is the length of the text as written, for example 9 + 3 + 7 = 19 for the
  // first. An empty size, a size of 0, an unclosed tag, a closing tag on its own and an unknown
  // tag all stay visible.
  const Case cases[] = {
      {"<size=32>50%</size>", false, 19},
      {"<size=>x", true, 8},
      {"<size=0>x", true, 9},
      {"<size=12x", true, 9},
      {"a</size>b", true, 9},
      {"<b>x</b>", true, 8},
  };
  for (const Case& c : cases) {
    TextStyle style = rich;
    style.richText = c.richText;
    EXPECT_EQ(LayOutText(*atlas, c.text, style, box).glyphs.size(), c.glyphs) << c.text;
  }
}

TEST(FontFile, AMissingFileIsOneErrorLineAndNoFont) {
  // The capture has to exist before Load is called, or the error line would be missed.
  testing_support::LogCapture log;
  EXPECT_EQ(platform::Font::Load("/nonexistent/font.ttc"), nullptr);
  EXPECT_EQ(log->ErrorLines(),
            std::vector<std::string>{"Font \"/nonexistent/font.ttc\" could not be read"});
  // An empty path is how a missing font is reported; LoadUiFont tests for it to return null.
  EXPECT_EQ(platform::FindFontFile("wqy-microhei.ttc", {"/nonexistent"}), "");
}

}  // namespace
