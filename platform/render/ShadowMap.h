#pragma once
// The sun's shadow map: depth seen along the sunlight over a square around
// the spot the main camera looks at, sampled by the mesh shader. The square
// moves in whole texels so shadow edges do not shimmer as the camera moves.

#include "platform/core/Math.h"
#include "platform/render/gl/GlObject.h"

namespace platform {

class ShadowMap {
 public:
  explicit ShadowMap(int size);

  // Aims the map: `focus` is the middle of the square, `halfWidth` metres
  // each side; `towardsSun` is the unit direction to the sun.
  void Fit(const Vec3& focus, const Vec3& towardsSun, float halfWidth);
  // Binds the map for drawing depth into it (viewport and clear included).
  void BeginDrawing() const;

  const Mat4& viewProjection() const { return viewProjection_; }
  GLuint texture() const { return depth_.id(); }
  int size() const { return size_; }

 private:
  int size_;
  gl::GlTexture depth_;
  gl::GlFramebuffer framebuffer_;
  Mat4 viewProjection_{1.0f};
};

}  // namespace platform
