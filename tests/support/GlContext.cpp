#include "tests/support/GlContext.h"

#include <dlfcn.h>
#include <link.h>

#include <string_view>

namespace testing_support {
namespace {

// The GL driver keeps what it allocates at start-up in its own globals; when
// SDL unloads it with the last window, the leak checker finds those blocks
// unreachable and reports them. Tests keep every loaded driver for the whole
// run, so its memory stays reachable as it does in the game.
void KeepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string_view path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.ends_with("_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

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
  if (window) KeepGlDriversLoaded();
}

}  // namespace testing_support
