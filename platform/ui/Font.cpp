/*
 * Reads a font file into memory, answers measurements and bitmaps from it through stb_truetype,
 * and locates font files on disk. Vertical metrics are stored in the face's own units, and every
 * query converts to pixels through Scale, so one Font serves any height. SystemFontFolders builds
 * a folder list in the form that FindFontFile searches.
 */
#include "platform/ui/Font.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    log::Error("Font \"" + path + "\" could not be read");
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  // The bytes must be complete before stbtt_InitFont and stay unchanged afterwards, because info_
  // keeps a pointer into data_ instead of a copy.
  font->data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // stb_truetype gives -1 for a face index the file does not have; a plain .ttf has only index 0.
  const int offset = stbtt_GetFontOffsetForIndex(font->data_.data(), faceIndex);
  if (offset < 0 || stbtt_InitFont(&font->info_, font->data_.data(), offset) == 0) {
    log::Error("Font \"" + path + "\" has no face " + std::to_string(faceIndex));
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->info_, &font->ascent_, &font->descent_, &font->lineGap_);
  return font;
}

float Font::Scale(float pixelHeight) const {
  // Maps the em square, not the ascent-to-descent span, to pixelHeight. With 2048 units per em, 32
  // pixels gives 1/64, so an advance of 1024 units is 16 pixels.
  return stbtt_ScaleForMappingEmToPixels(&info_, pixelHeight);
}

float Font::Ascent(float pixelHeight) const {
  return static_cast<float>(ascent_) * Scale(pixelHeight);
}
float Font::Descent(float pixelHeight) const {
  // The face stores descent as a negative number, below the baseline, hence the sign change.
  return static_cast<float>(-descent_) * Scale(pixelHeight);
}
float Font::LineHeight(float pixelHeight) const {
  // Subtracting the negative descent adds it: ascent 1900, descent -500 and gap 0 make 2400 units,
  // or 37.5 pixels at scale 1/64.
  return static_cast<float>(ascent_ - descent_ + lineGap_) * Scale(pixelHeight);
}

int Font::GlyphIndex(char32_t code) const {
  // Gives 0 for a character the face lacks, which is what HasGlyph tests.
  return stbtt_FindGlyphIndex(&info_, static_cast<int>(code));
}

float Font::Advance(char32_t code, float pixelHeight) const {
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&info_, GlyphIndex(code), &advance, &bearing);
  return static_cast<float>(advance) * Scale(pixelHeight);
}

float Font::Kerning(char32_t left, char32_t right, float pixelHeight) const {
  const int kern = stbtt_GetGlyphKernAdvance(&info_, GlyphIndex(left), GlyphIndex(right));
  return static_cast<float>(kern) * Scale(pixelHeight);
}

GlyphBitmap Font::Rasterize(char32_t code, float pixelHeight) const {
  const float scale = Scale(pixelHeight);
  const int glyph = GlyphIndex(code);
  GlyphBitmap bitmap;
  int x1 = 0;
  int y1 = 0;
  stbtt_GetGlyphBitmapBox(&info_, glyph, scale, scale, &bitmap.left, &bitmap.top, &x1, &y1);
  bitmap.width = x1 - bitmap.left;
  bitmap.height = y1 - bitmap.top;
  // A character without an outline, such as a space, has an empty box; its width still comes from
  // Advance.
  if (bitmap.width <= 0 || bitmap.height <= 0) return GlyphBitmap{};
  bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
  // The second bitmap.width is the row stride, so rows are packed without padding.
  stbtt_MakeGlyphBitmap(&info_, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width,
                        scale, scale, glyph);
  return bitmap;
}

std::vector<std::string> SystemFontFolders() {
  std::vector<std::string> folders;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A variable that is set but empty counts as unset here and below.
  if (dataHome != nullptr && *dataHome != '\0') {
    folders.push_back(std::string(dataHome) + "/fonts");
  } else if (home != nullptr && *home != '\0') {
    folders.push_back(std::string(home) + "/.local/share/fonts");
  }
  if (home != nullptr && *home != '\0') folders.push_back(std::string(home) + "/.fonts");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::string_view dirs =
      dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const std::string_view dir = dirs.substr(0, colon);
    // Empty entries are skipped: "/a::/b" yields /a/fonts and /b/fonts.
    if (!dir.empty()) folders.push_back(std::string(dir) + "/fonts");
    dirs = colon == std::string_view::npos ? std::string_view{} : dirs.substr(colon + 1);
  }
  return folders;
}

std::string FindFontFile(std::string_view fileName, const std::vector<std::string>& folders) {
  namespace fs = std::filesystem;
  for (const std::string& folder : folders) {
    std::error_code error;
    // With the error code, a folder that does not exist ends its own loop at once instead of
    // throwing, and the search moves on to the next folder.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      // The name must match exactly, extension included. Earlier folders win; between namesakes
      // within one folder the order is unspecified.
      if (it->path().filename() == fileName && it->is_regular_file(error)) {
        return it->path().string();
      }
    }
  }
  return {};
}

}  // namespace platform
