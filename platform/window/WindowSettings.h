#pragma once
// How the game window opens. The settings screen and the save file fill it;
// tests and screenshots ask for a hidden window.

#include <string>

namespace platform {

struct WindowSettings {
  std::string title = "Throttle City";
  int width = 1280;  // pixels, the layout's reference size
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;  // the desktop's resolution, no mode change
  bool vsync = true;        // frames wait for the display's refresh
  // Never shown: drawing still happens and can be read back. Also allowed
  // where there is no display (SDL's offscreen driver).
  bool hidden = false;
};

}  // namespace platform
