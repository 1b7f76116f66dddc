#pragma once
// A TrueType face (a .ttf, or one face of a .ttc collection) read with
// stb_truetype: metrics, advances and kerning at a pixel height, and glyph
// bitmaps. Characters the face lacks use its missing-glyph box.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stb_truetype.h>

namespace platform {

struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;                   // pixels from the pen to the bitmap's left edge
  int top = 0;                    // pixels from the baseline down to its top edge (negative: above)
  std::vector<uint8_t> coverage;  // width * height, rows top down
};

class Font {
 public:
  // Null, with an error line, when the file cannot be read or holds no such face.
  static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);

  // Pixels above and below the baseline, and the distance between two
  // baselines, at a pixel height (the em box).
  float Ascent(float pixelHeight) const;
  float Descent(float pixelHeight) const;  // positive
  float LineHeight(float pixelHeight) const;

  bool HasGlyph(char32_t code) const { return GlyphIndex(code) != 0; }
  float Advance(char32_t code, float pixelHeight) const;
  float Kerning(char32_t left, char32_t right, float pixelHeight) const;
  GlyphBitmap Rasterize(char32_t code, float pixelHeight) const;

 private:
  Font() = default;
  int GlyphIndex(char32_t code) const;
  float Scale(float pixelHeight) const;

  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
  int ascent_ = 0;
  int descent_ = 0;
  int lineGap_ = 0;
};

// The font folders of this system: the user's, then those of XDG_DATA_DIRS
// (or /usr/local/share and /usr/share when unset).
std::vector<std::string> SystemFontFolders();
// The first file called `fileName` under the folders, searched through their
// sub-folders; empty when there is none.
std::string FindFontFile(std::string_view fileName, const std::vector<std::string>& folders);

}  // namespace platform
