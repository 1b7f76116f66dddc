/*
 * Decides when the kept ground picture is out of date and sets up its target and matrices for a
 * new one. Stale must run before BeginDrawing in a frame, because it records the contents that
 * BeginDrawing marks as drawn.
 */
#include "platform/render/GroundPicture.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"

namespace platform {

bool GroundPicture::Stale(const Vec3& eye, float needed, int texels, uint64_t contents) {
  // One unchanged frame resets the run, and the first frame counts as no change.
  changes_ = counted_ && contents != lastContents_ ? changes_ + 1 : 0;
  counted_ = true;
  lastContents_ = contents;
  // With reach 100 and 80 needed, the picture lasts for 20 m of travel, climbing included.
  return !drawn_ || texels != texels_ || contents != drawnContents_ ||
         Distance(eye, eye_) + needed > reach_;
}

void GroundPicture::BeginDrawing(const Vec3& eye, float reach, int texels, float groundHeight,
                                 float nearPlane, float farPlane, const Color& background) {
  texels_ = std::max(texels, 1);
  target_.Resize(texels_, texels_);
  eye_ = eye;
  reach_ = reach;
  drawn_ = true;
  drawnContents_ = lastContents_;
  const float height = std::max(eye.y - groundHeight, nearPlane * 2.0f);
  view_ = Camera::WorldToViewMatrix(eye, Euler(90.0f, 0.0f, 0.0f));
  // The half angle whose tangent is reach over height: 50 m up with a reach of 50 gives a 90
  // degree view.
  projection_ = glm::perspective(2.0f * std::atan(reach / height), 1.0f, nearPlane, farPlane);
  target_.Bind();
  glViewport(0, 0, texels_, texels_);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(background.r, background.g, background.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace platform
