#pragma once
// A hidden game window, with its OpenGL 3.3 core context, for one test.
// Where none can open (no display, no GL driver) `failure` says why and the
// test skips:
//
//   TEST(MyGl, ...) { GlContext gl; TC_SKIP_WITHOUT_GL(gl); ... }

#include <memory>
#include <string>

#include "platform/window/Window.h"

namespace testing_support {

class GlContext {
 public:
  explicit GlContext(int width = 64, int height = 64);

  bool ok() const { return window != nullptr; }

  std::unique_ptr<platform::Window> window;
  std::string failure;
};

}  // namespace testing_support

#define TC_SKIP_WITHOUT_GL(gl) \
  if (!(gl).ok()) GTEST_SKIP() << "No OpenGL context: " << (gl).failure
