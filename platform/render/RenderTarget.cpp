/*
 * Makes an off-screen picture of a given size, with a colour texture and, if asked for, a depth
 * buffer. Resize rebuilds all of them together, since the attachments must fit one another.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace platform {

void RenderTarget::Resize(int width, int height) {
  // A zero size, as a minimised window may report, becomes one pixel, so there is still something
  // to attach.
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size keeps the picture and its contents, so repeated calls cost little.
  if (framebuffer_ && width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  framebuffer_ = std::make_unique<gl::GlFramebuffer>();
  colour_ = std::make_unique<gl::GlTexture>();
  glBindTexture(GL_TEXTURE_2D, colour_->id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minifying filter expects mipmaps, and this texture has only one level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_->id(), 0);
  depth_.reset();
  if (withDepth_) {
    depth_ = std::make_unique<gl::GlRenderbuffer>();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_->id());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_->id());
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    log::Error("The renderer's " + std::to_string(width) + "x" + std::to_string(height) +
               " picture is incomplete; the screen shows nothing");
  }
  // Leaves the window's own framebuffer bound, whatever was bound before the call.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
