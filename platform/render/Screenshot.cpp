/*
 * Reads the window's picture back from GL and can save it as a PNG. WriteScreenshot gets its
 * pixels from ReadPixels, which turns GL's bottom-up rows the other way round, and then makes them
 * opaque before encoding. Both need a current GL context.
 */
#include "platform/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

std::vector<Color32> ReadPixels(int x, int y, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const auto row = static_cast<size_t>(width);
  std::vector<Color32> bottomUp(row * static_cast<size_t>(height));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<Color32> pixels(bottomUp.size());
  for (size_t r = 0; r < static_cast<size_t>(height); ++r) {
    // In a picture 3 rows high, r = 0 copies GL's row 2 and r = 2 copies its row 0.
    std::copy_n(bottomUp.begin() + static_cast<long>((static_cast<size_t>(height) - 1 - r) * row),
                row, pixels.begin() + static_cast<long>(r * row));
  }
  return pixels;
}

bool WriteScreenshot(const std::string& path, int width, int height) {
  std::vector<Color32> pixels = ReadPixels(0, 0, width, height);
  for (Color32& p : pixels) p.a = 255;  // the window's picture is opaque
  // An empty picture counts as a failed write.
  const int written =
      pixels.empty() ? 0 : stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
  if (written == 0) {
    log::Error("Cannot write the screenshot " + path);
    return false;
  }
  log::Info("Screenshot written to " + path);
  return true;
}

}  // namespace platform
