#pragma once
// A hidden window with an OpenGL 3.3 core context for one test. Where no
// context can be made (no display, no GL driver) `failure` says why and the
// test skips:
//
//   TEST(MyGl, ...) { GlContext gl; TC_SKIP_WITHOUT_GL(gl); ... }

#include <SDL2/SDL.h>

#include <string>

namespace testing_support {

class GlContext {
 public:
  GlContext();
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool ok() const { return context_ != nullptr; }
  std::string failure;

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

}  // namespace testing_support

#define TC_SKIP_WITHOUT_GL(gl) \
  if (!(gl).ok()) GTEST_SKIP() << "No OpenGL context: " << (gl).failure
