#include "platform/render/ShadowMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {
namespace {

// How far along the sunlight the map reaches either side of the focus:
// tall buildings well outside the square still cast into it.
constexpr float kDepthReach = 250.0f;

}  // namespace

ShadowMap::ShadowMap(int size) : size_(size) {
  glBindTexture(GL_TEXTURE_2D, depth_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map everything is lit: its border lies at the far plane.
  const float far[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glClear(GL_DEPTH_BUFFER_BIT);  // nothing casts a shadow until it is drawn
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::Fit(const Vec3& focus, const Vec3& towardsSun, float halfWidth) {
  const Vec3 up = std::abs(towardsSun.y) > 0.99f ? kVec3Forward : kVec3Up;
  const Mat4 view = glm::lookAt(focus + towardsSun * kDepthReach, focus, up);
  Mat4 projection =
      glm::ortho(-halfWidth, halfWidth, -halfWidth, halfWidth, 0.0f, 2.0f * kDepthReach);
  // Snap the world's origin to a texel of the map.
  const glm::vec4 origin = projection * view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const float texels = static_cast<float>(size_) * 0.5f;
  const glm::vec2 at(origin.x * texels, origin.y * texels);
  const glm::vec2 shift = (glm::round(at) - at) / texels;
  projection[3][0] += shift.x;
  projection[3][1] += shift.y;
  viewProjection_ = projection * view;
}

void ShadowMap::BeginDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform
