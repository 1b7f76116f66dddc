/*
 * Packs glyph bitmaps into square coverage pages and remembers where each one went. On a miss,
 * Glyph rasterizes the character and Place copies it onto the current shelf, a row filled from
 * left to right. Only the last page receives glyphs, and its version rises with each copy, so a
 * reader can tell that it changed.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

constexpr int kGap = 1;        // empty texels around a glyph, so filtering never bleeds
constexpr int kSolidSize = 3;  // the solid block in the corner of page 0

}  // namespace

GlyphAtlas::GlyphAtlas(const Font& font, int pageSize)
    : font_(font), pageSize_(std::max(pageSize, 16)) {
  OpenPage();
  Page& first = pages_.front();
  for (int y = 0; y < kSolidSize; ++y) {
    std::memset(&first.coverage[static_cast<size_t>(y * pageSize_)], 0xFF, kSolidSize);
  }
  // Starts the first shelf beside the solid block, whose height also keeps the next shelf below
  // it.
  shelfX_ = kSolidSize + kGap;
  shelfHeight_ = kSolidSize;
}

void GlyphAtlas::OpenPage() {
  Page page;
  page.coverage.assign(static_cast<size_t>(pageSize_) * static_cast<size_t>(pageSize_), 0);
  page.version = 1;
  pages_.push_back(std::move(page));
  shelfX_ = 0;
  shelfY_ = 0;
  shelfHeight_ = 0;
}

const AtlasGlyph& GlyphAtlas::Glyph(char32_t code, int pixelHeight) {
  // A 512 page caps the height at 128, so a request for 200 shares the entry and metrics of 128.
  const int height = std::clamp(pixelHeight, 1, pageSize_ / 4);
  // The height fills the low 16 bits and the character the bits above, so pairs do not collide.
  const uint64_t key = (static_cast<uint64_t>(code) << 16) | static_cast<uint64_t>(height);
  if (auto found = glyphs_.find(key); found != glyphs_.end()) return found->second;
  const auto h = static_cast<float>(height);
  AtlasGlyph glyph = Place(font_.Rasterize(code, h));
  glyph.advance = font_.Advance(code, h);
  return glyphs_.emplace(key, glyph).first->second;
}

AtlasGlyph GlyphAtlas::Place(const GlyphBitmap& bitmap) {
  AtlasGlyph glyph;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  // A blank glyph takes no room on the page; Glyph still fills in its advance.
  if (bitmap.width <= 0 || bitmap.height <= 0) return glyph;
  const int width = std::min(bitmap.width, pageSize_ - kGap);
  const int height = std::min(bitmap.height, pageSize_ - kGap);
  // On a 256 page, a 20-wide glyph at shelfX_ 240 needs 261 and moves to a new shelf.
  if (shelfX_ + width + kGap > pageSize_) {  // the shelf is full: start the next one
    shelfY_ += shelfHeight_ + kGap;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  // A fresh page has room for it, since both sides were cut to the page size less the gap.
  if (shelfY_ + height + kGap > pageSize_) OpenPage();
  Page& page = pages_.back();
  for (int row = 0; row < height; ++row) {
    std::memcpy(&page.coverage[static_cast<size_t>((shelfY_ + row) * pageSize_ + shelfX_)],
                &bitmap.coverage[static_cast<size_t>(row * bitmap.width)],
                static_cast<size_t>(width));
  }
  ++page.version;
  glyph.page = static_cast<int>(pages_.size()) - 1;
  glyph.x = shelfX_;
  glyph.y = shelfY_;
  glyph.width = width;
  glyph.height = height;
  shelfX_ += width + kGap;
  shelfHeight_ = std::max(shelfHeight_, height);
  return glyph;
}

}  // namespace platform
