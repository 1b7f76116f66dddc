#pragma once
// Lines of text laid out in a rectangle: characters advance by the font's
// advances and kerning, lines break at spaces and between CJK characters
// (a word longer than the line breaks where it must), "\n" always breaks,
// and the lines sit in the rectangle as the alignment says. Glyphs land on
// whole pixels, so text stays sharp. Rich text knows one tag,
// <size=N>…</size> (N in canvas units; tags nest): a line is as tall as its
// largest characters. Any other markup shows as written.

#include <string_view>
#include <vector>

#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace platform {

struct PlacedGlyph {
  const AtlasGlyph* glyph = nullptr;
  float x = 0.0f;  // top-left corner of its bitmap, pixels
  float y = 0.0f;
};

struct TextStyle {
  int pixelHeight = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;
  bool richText = false;
  float unitPixels = 1.0f;  // pixels per canvas unit, for the sizes of rich text
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;  // inked glyphs only
  std::vector<float> lineWidths;
  float lineHeight = 0.0f;
  Vec2 caret{0.0f};  // the pen after the last character, at the top of its line

  float width() const;
};

TextLayout LayOutText(GlyphAtlas& atlas, std::string_view text, const TextStyle& style,
                      const Rect& box);

}  // namespace platform
