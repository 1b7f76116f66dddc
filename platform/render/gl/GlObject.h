#pragma once
// Owning handles of GL objects: each creates its name when made and deletes
// it when it goes, moves but never copies, and keeps the live counts.
// A context must be current while they are made and destroyed.

#include <epoxy/gl.h>

#include <utility>

#include "platform/render/gl/GlLiveCounts.h"

namespace platform::gl {

template <GlKind kKind, void (*kCreate)(GLuint*), void (*kDelete)(GLuint)>
class GlObject {
 public:
  GlObject() {
    kCreate(&id_);
    NoteCreated(kKind);
  }
  ~GlObject() { Release(); }
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      Release();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  GLuint id() const { return id_; }

 private:
  void Release() {
    if (id_ == 0) return;
    kDelete(id_);
    NoteDeleted(kKind);
    id_ = 0;
  }

  GLuint id_ = 0;
};

// GL's create and delete calls take arrays; these take one name.
inline void CreateBuffer(GLuint* id) {
  glGenBuffers(1, id);
}
inline void DeleteBuffer(GLuint id) {
  glDeleteBuffers(1, &id);
}
inline void CreateVertexArray(GLuint* id) {
  glGenVertexArrays(1, id);
}
inline void DeleteVertexArray(GLuint id) {
  glDeleteVertexArrays(1, &id);
}
inline void CreateTexture(GLuint* id) {
  glGenTextures(1, id);
}
inline void DeleteTexture(GLuint id) {
  glDeleteTextures(1, &id);
}
inline void CreateFramebuffer(GLuint* id) {
  glGenFramebuffers(1, id);
}
inline void DeleteFramebuffer(GLuint id) {
  glDeleteFramebuffers(1, &id);
}
inline void CreateRenderbuffer(GLuint* id) {
  glGenRenderbuffers(1, id);
}
inline void DeleteRenderbuffer(GLuint id) {
  glDeleteRenderbuffers(1, &id);
}

using GlBuffer = GlObject<GlKind::Buffer, CreateBuffer, DeleteBuffer>;
using GlVertexArray = GlObject<GlKind::VertexArray, CreateVertexArray, DeleteVertexArray>;
using GlTexture = GlObject<GlKind::Texture, CreateTexture, DeleteTexture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer, CreateFramebuffer, DeleteFramebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer, CreateRenderbuffer, DeleteRenderbuffer>;

}  // namespace platform::gl
