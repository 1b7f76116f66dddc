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

// Ideographs, kana, hangul and their punctuation: a line may break before
// or after any of them.
bool BreaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

std::vector<char32_t> Decoded(std::string_view text) {
  std::vector<char32_t> codes;
  for (size_t at = 0; at < text.size(); at += utf8::CharacterLength(text, at)) {
    codes.push_back(utf8::Decode(text, at));
  }
  return codes;
}

class LineBreaker {
 public:
  LineBreaker(GlyphAtlas& atlas, const std::vector<char32_t>& codes, const TextStyle& style,
              float maxWidth)
      : atlas_(atlas), codes_(codes), style_(style), maxWidth_(maxWidth) {}

  // The pen step from character i to the next.
  float Step(size_t i) const {
    const float advance = atlas_.Glyph(codes_[i], style_.pixelHeight).advance;
    if (i + 1 >= codes_.size()) return advance;
    return advance +
           atlas_.font().Kerning(codes_[i], codes_[i + 1], static_cast<float>(style_.pixelHeight));
  }

  float Width(size_t begin, size_t end) const {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) width += Step(i);
    return width;
  }

  std::vector<Line> Lines() const {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastBreak = 0;  // a character a line may start with; 0: none since begin
    float width = 0.0f;
    for (size_t i = 0; i < codes_.size(); ++i) {
      const char32_t c = codes_[i];
      if (c == U'\n') {
        lines.push_back({begin, i, width});
        begin = i + 1;
        lastBreak = 0;
        width = 0.0f;
        continue;
      }
      if (i > begin && (c == U' ' || BreaksAround(c) || BreaksAround(codes_[i - 1]))) {
        lastBreak = i;
      }
      const float step = Step(i);
      if (style_.wrap && c != U' ' && i > begin && width + step > maxWidth_) {
        const size_t cut = lastBreak > begin ? lastBreak : i;
        lines.push_back({begin, cut, Width(begin, TrimmedEnd(begin, cut))});
        begin = SkipSpaces(cut);
        lastBreak = 0;
        width = Width(begin, i);
      }
      width += step;
    }
    lines.push_back({begin, codes_.size(), width});
    return lines;
  }

 private:
  size_t TrimmedEnd(size_t begin, size_t end) const {
    while (end > begin && codes_[end - 1] == U' ') --end;
    return end;
  }
  size_t SkipSpaces(size_t at) const {
    while (at < codes_.size() && codes_[at] == U' ') ++at;
    return at;
  }

  GlyphAtlas& atlas_;
  const std::vector<char32_t>& codes_;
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

TextLayout LayOutText(GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                      const Rect& box) {
  const std::vector<char32_t> codes = Decoded(text);
  const LineBreaker breaker(atlas, codes, style, box.width);
  const std::vector<Line> lines = breaker.Lines();
  const auto pixels = static_cast<float>(style.pixelHeight);
  TextLayout layout;
  layout.lineHeight = atlas.font().LineHeight(pixels) * style.lineSpacing;
  const float ascent = atlas.font().Ascent(pixels);
  const float total = layout.lineHeight * static_cast<float>(lines.size() - 1) + ascent +
                      atlas.font().Descent(pixels);
  const float top = std::round(box.y + (box.height - total) * VerticalShare(style.alignment));
  for (size_t n = 0; n < lines.size(); ++n) {
    const Line& line = lines[n];
    layout.lineWidths.push_back(line.width);
    const float lineTop = top + layout.lineHeight * static_cast<float>(n);
    const float baseline = std::round(lineTop + ascent);
    float pen = std::round(box.x + (box.width - line.width) * HorizontalShare(style.alignment));
    for (size_t i = line.begin; i < line.end; ++i) {
      const AtlasGlyph& glyph = atlas.Glyph(codes[i], style.pixelHeight);
      if (glyph.width > 0) {
        layout.glyphs.push_back({&glyph, std::round(pen) + static_cast<float>(glyph.left),
                                 baseline + static_cast<float>(glyph.top)});
      }
      pen += breaker.Step(i);
    }
    layout.caret = {std::round(pen), lineTop};
  }
  return layout;
}

}  // namespace platform
