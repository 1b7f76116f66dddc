#pragma once
// Glyphs of one font rasterised on demand into square one-channel pages,
// packed in shelves; a full page opens the next. Each page counts its
// changes so the GPU copy is refreshed only when a glyph was added.
// Page 0 starts with a solid block: plain rectangles sample it, so they
// share a texture (and a draw call) with the text.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Font.h"

namespace platform {

struct AtlasGlyph {
  int page = 0;
  int x = 0;  // texels in the page
  int y = 0;
  int width = 0;  // 0 for a glyph without ink (a space)
  int height = 0;
  int left = 0;  // bitmap offset from the pen
  int top = 0;   // ... and from the baseline, y down
  float advance = 0.0f;
};

class GlyphAtlas {
 public:
  struct Page {
    std::vector<uint8_t> coverage;  // pageSize * pageSize, rows top down
    uint32_t version = 0;           // grows with every glyph added
  };

  explicit GlyphAtlas(const Font& font, int pageSize = 1024);

  const Font& font() const { return font_; }
  int pageSize() const { return pageSize_; }
  const std::vector<Page>& pages() const { return pages_; }
  size_t glyphCount() const { return glyphs_.size(); }
  // A texel inside the solid block of page 0.
  Vec2 solidTexel() const { return {1.0f, 1.0f}; }

  // The glyph of a character at a pixel height (clamped to 1 .. a quarter
  // of the page), rasterised the first time it is asked for.
  const AtlasGlyph& Glyph(char32_t code, int pixelHeight);

 private:
  AtlasGlyph Place(const GlyphBitmap& bitmap);
  void OpenPage();

  const Font& font_;
  int pageSize_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  // The open shelf of the last page.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace platform
