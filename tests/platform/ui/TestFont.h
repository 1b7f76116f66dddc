#pragma once
// The game's UI font, found as the game finds it; tests that need it skip
// with a message where it is not installed.

#include <memory>
#include <string>

#include "platform/ui/Font.h"

namespace testing_support {

inline std::unique_ptr<platform::Font> LoadUiFont() {
  const std::string path =
      platform::FindFontFile("wqy-microhei.ttc", platform::SystemFontFolders());
  return path.empty() ? nullptr : platform::Font::Load(path);
}

}  // namespace testing_support

#define TC_SKIP_WITHOUT_FONT(font) \
  if (!(font)) GTEST_SKIP() << "wqy-microhei.ttc is not installed (fonts-wqy-microhei)"
