#pragma once
// An offscreen picture to draw into: a colour texture and, optionally, a
// depth buffer, remade when its size changes.

#include <memory>

#include "platform/render/gl/GlObject.h"

namespace platform {

class RenderTarget {
 public:
  explicit RenderTarget(bool withDepth) : withDepth_(withDepth) {}

  // Makes it width x height (at least 1 x 1); a no-op at the same size.
  void Resize(int width, int height);
  void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_ ? framebuffer_->id() : 0); }

  GLuint framebuffer() const { return framebuffer_ ? framebuffer_->id() : 0; }
  GLuint colour() const { return colour_ ? colour_->id() : 0; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool withDepth_;
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<gl::GlFramebuffer> framebuffer_;
  std::unique_ptr<gl::GlTexture> colour_;
  std::unique_ptr<gl::GlRenderbuffer> depth_;
};

}  // namespace platform
