#pragma once
// Pictures of what was drawn: the window's picture read back after the
// frame was drawn (and before it is shown), as pixels or as a PNG file.

#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace platform {

// width x height pixels of the window's picture from its bottom-left
// corner (x, y), rows from the top as image files have them.
std::vector<Color32> ReadPixels(int x, int y, int width, int height);

// Writes the window's width x height picture as a PNG; false, with an error
// line naming the file, when it cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height);

}  // namespace platform
