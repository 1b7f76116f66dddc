/*
 * Turns a UTF-8 string into atlas glyphs placed inside a box. The text is first decoded into
 * characters that each carry a pixel height, with the size tags resolved. LineBreaker then cuts
 * them into lines, and all lines are measured before any is placed, because vertical alignment
 * needs the total height. Measuring and placing share Step, so advances and kerning agree. Both
 * ask the atlas for glyphs, so a layout can add glyphs to its pages.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Utf8.h"

namespace platform {
namespace {

struct Line {
  size_t begin = 0;  // characters [begin, end)
  size_t end = 0;
  float width = 0.0f;
};

// How tall a line stands: its largest characters', the base size's when it is empty.
struct LineMetrics {
  float height = 0.0f;  // to the next line's top, with the line spacing
  float ascent = 0.0f;
  float descent = 0.0f;
};

// Ideographs, kana, hangul and their punctuation: a line may break before
// or after any of them.
bool BreaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

struct Character {
  char32_t code = 0;
  int pixels = 0;  // its height
};

// "<size=N>" at `at` opens a size of N canvas units; its length, 0 if it is none.
size_t SizeTagLength(std::string_view text, size_t at, int& size) {
  constexpr std::string_view kOpen = "<size=";
  if (text.substr(at, kOpen.size()) != kOpen) return 0;
  size_t end = at + kOpen.size();
  int value = 0;
  // The bound stops the loop once the value reaches 10000, so it cannot overflow; a digit left
  // over then fails the '>' test and the tag is shown as text.
  while (end < text.size() && text[end] >= '0' && text[end] <= '9' && value < 10000) {
    value = value * 10 + (text[end++] - '0');
  }
  if (end == at + kOpen.size() || end >= text.size() || text[end] != '>' || value == 0) return 0;
  size = value;
  return end + 1 - at;
}

std::vector<Character> Decoded(std::string_view text, const TextStyle& style) {
  constexpr std::string_view kClose = "</size>";
  std::vector<Character> characters;
  // The base size is never popped, so back() is always valid. A tag left open lasts to the end of
  // the text, and a closing tag with none open is shown as text.
  std::vector<int> sizes{style.pixelHeight};  // open size tags, innermost last
  for (size_t at = 0; at < text.size();) {
    int size = 0;
    if (style.richText) {
      if (const size_t length = SizeTagLength(text, at, size); length > 0) {
        // Size 20 at 1.5 pixels per unit becomes 30 pixels; a tiny size still gets 1.
        sizes.push_back(std::max(1, static_cast<int>(std::lround(size * style.unitPixels))));
        at += length;
        continue;
      }
      if (sizes.size() > 1 && text.substr(at, kClose.size()) == kClose) {
        sizes.pop_back();
        at += kClose.size();
        continue;
      }
    }
    characters.push_back({utf8::Decode(text, at), sizes.back()});
    at += utf8::CharacterLength(text, at);
  }
  return characters;
}

// Measures and cuts the decoded characters. It keeps references, so the atlas, the characters and
// the style must outlive it.
class LineBreaker {
 public:
  LineBreaker(GlyphAtlas& atlas, const std::vector<Character>& characters, const TextStyle& style,
              float maxWidth)
      : atlas_(atlas), characters_(characters), style_(style), maxWidth_(maxWidth) {}

  // The pen step from character i to the next; kerning only between two of one size.
  float Step(size_t i) const {
    const Character& c = characters_[i];
    const float advance = atlas_.Glyph(c.code, c.pixels).advance;
    if (i + 1 >= characters_.size() || characters_[i + 1].pixels != c.pixels) return advance;
    return advance +
           atlas_.font().Kerning(c.code, characters_[i + 1].code, static_cast<float>(c.pixels));
  }

  LineMetrics Metrics(const Line& line) const {
    // Starting from 0 lets a line of only small characters stand lower than the base size.
    int pixels = line.begin < line.end ? 0 : style_.pixelHeight;
    for (size_t i = line.begin; i < line.end; ++i) pixels = std::max(pixels, characters_[i].pixels);
    const Font& font = atlas_.font();
    const auto size = static_cast<float>(pixels);
    return {font.LineHeight(size) * style_.lineSpacing, font.Ascent(size), font.Descent(size)};
  }

  GlyphAtlas& atlas() const { return atlas_; }
  const Character& operator[](size_t i) const { return characters_[i]; }

  float Width(size_t begin, size_t end) const {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) width += Step(i);
    return width;
  }

  // One greedy pass. With steps of 10 and a width of 40, "ab cd" overflows at 'd': the cut falls
  // on the space, the first line is "ab" with width 20, and the next starts at 'c'.
  std::vector<Line> Lines() const {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastBreak = 0;  // a character a line may start with; 0: none since begin
    float width = 0.0f;
    for (size_t i = 0; i < characters_.size(); ++i) {
      const char32_t c = characters_[i].code;
      if (c == U'\n') {
        lines.push_back({begin, i, width});
        begin = i + 1;
        lastBreak = 0;
        width = 0.0f;
        continue;
      }
      // Never the line's first character, so a cut always leaves something on the line.
      if (i > begin && (c == U' ' || BreaksAround(c) || BreaksAround(characters_[i - 1].code))) {
        lastBreak = i;
      }
      const float step = Step(i);
      // Spaces may hang past the edge without forcing a wrap, and a character wider than the box
      // still gets a line.
      if (style_.wrap && c != U' ' && i > begin && width + step > maxWidth_) {
        // A word too long for a line has no break to use and is split before this character.
        const size_t cut = lastBreak > begin ? lastBreak : i;
        lines.push_back({begin, cut, Width(begin, TrimmedEnd(begin, cut))});
        // Cannot pass i, since character i is not a space.
        begin = SkipSpaces(cut);
        lastBreak = 0;
        // The characters between the cut and i move to the new line, so their width is measured
        // again.
        width = Width(begin, i);
      }
      width += step;
    }
    // Added even for empty text or after a final newline, so there is always at least one line;
    // LayOutText relies on that.
    lines.push_back({begin, characters_.size(), width});
    return lines;
  }

 private:
  size_t TrimmedEnd(size_t begin, size_t end) const {
    while (end > begin && characters_[end - 1].code == U' ') --end;
    return end;
  }
  size_t SkipSpaces(size_t at) const {
    while (at < characters_.size() && characters_[at].code == U' ') ++at;
    return at;
  }

  GlyphAtlas& atlas_;
  const std::vector<Character>& characters_;
  const TextStyle& style_;
  float maxWidth_;
};

float HorizontalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return 0.5f;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

float VerticalShare(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      return 0.5f;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

float TextLayout::width() const {
  return lineWidths.empty() ? 0.0f : *std::max_element(lineWidths.begin(), lineWidths.end());
}

namespace {

// Places line n's glyphs with its top at `lineTop`; returns the pen after its last character.
float PlaceLine(const LineBreaker& breaker, const Line& line, const LineMetrics& metrics,
                const TextStyle& style, const Rect& box, float lineTop, TextLayout& layout) {
  const float baseline = std::round(lineTop + metrics.ascent);
  // The share is the part of the free space put before the line: a centred line of 80 in a box of
  // 200 starts 60 in.
  float pen = std::round(box.x + (box.width - line.width) * HorizontalShare(style.alignment));
  for (size_t i = line.begin; i < line.end; ++i) {
    const AtlasGlyph& glyph = breaker.atlas().Glyph(breaker[i].code, breaker[i].pixels);
    if (glyph.width > 0) {
      // Only the drawn position is rounded. The pen keeps its fraction, so advances of 7.4 draw at
      // 0, 7 and 15 without the error adding up.
      layout.glyphs.push_back({&glyph, std::round(pen) + static_cast<float>(glyph.left),
                               baseline + static_cast<float>(glyph.top)});
    }
    pen += breaker.Step(i);
  }
  return pen;
}

}  // namespace

TextLayout LayOutText(GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                      const Rect& box) {
  const std::vector<Character> characters = Decoded(text, style);
  const LineBreaker breaker(atlas, characters, style, box.width);
  const std::vector<Line> lines = breaker.Lines();
  std::vector<LineMetrics> metrics;
  float total = 0.0f;  // from the first line's top to the last one's lowest descent
  for (const Line& line : lines) {
    metrics.push_back(breaker.Metrics(line));
    total += metrics.back().height;
  }
  // The last line counts by its ink, not its spacing: two lines of height 30, ascent 20 and
  // descent 6 total 56.
  total += metrics.back().ascent + metrics.back().descent - metrics.back().height;
  TextLayout layout;
  float lineTop = std::round(box.y + (box.height - total) * VerticalShare(style.alignment));
  for (size_t n = 0; n < lines.size(); ++n) {
    layout.lineWidths.push_back(lines[n].width);
    layout.lineHeight = metrics[n].height;
    const float pen = PlaceLine(breaker, lines[n], metrics[n], style, box, lineTop, layout);
    // Overwritten by each line, so the caret ends up after the last character of the last line,
    // and lineHeight is that line's.
    layout.caret = {std::round(pen), lineTop};
    lineTop += metrics[n].height;
  }
  return layout;
}

}  // namespace platform
