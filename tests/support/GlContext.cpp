/*
 * Asks for a hidden window without vsync and keeps both the window and the failure text, so
 * callers check ok() before drawing.
 */
#include "tests/support/GlContext.h"

namespace testing_support {

GlContext::GlContext(int width, int height) {
  platform::WindowSettings settings;
  settings.title = "test";
  settings.width = width;
  settings.height = height;
  settings.hidden = true;
  settings.vsync = false;
  platform::WindowOpening opened = platform::Window::Open(settings);
  window = std::move(opened.window);
  failure = std::move(opened.failure);
}

}  // namespace testing_support
