/*
 * Keeps the enabled cameras in one program-wide list and derives culling sizes and GL matrices
 * from a camera's fields. Activation appends to the list, and main() and allCameras() read it.
 * Fields are clamped as they are read, so a zero near plane or a 180 degree view never reaches the
 * projection.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace platform {
namespace {

// Cameras join when enabled and leave when disabled, which every camera does
// before it is destroyed (also when a runtime shuts down), so nothing stale
// stays here.
std::vector<Camera*>& Enabled() {
  static std::vector<Camera*> cameras;
  return cameras;
}

}  // namespace

float Camera::CullDistance(int layer) const {
  if (layer < 0 || layer >= kLayerCount) return farClipPlane;
  const float distance = layerCullDistances[static_cast<size_t>(layer)];
  return distance > 0.0f ? std::min(distance, farClipPlane) : farClipPlane;
}

float Camera::PixelsAcross(float radius, float distance, float pictureHeight) const {
  const float halfHeight = std::tan(glm::radians(Clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
  // The diameter over the visible height, with the twos cancelled: radius 1 at 10 m, 90 degrees
  // and 1000 pixels gives 1000 / (10 * 1) = 100.
  return radius * pictureHeight / (std::max({distance, nearClipPlane, 0.01f}) * halfHeight);
}

float Camera::NearPlane() const {
  return std::max(nearClipPlane, 0.01f);
}

float Camera::FarPlane() const {
  // Equal clip planes would make the projection divide by zero; near 0.3 with far 0.1 gives 0.6.
  return std::max(farClipPlane, NearPlane() * 2.0f);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(Clamp(fieldOfView, 1.0f, 179.0f)), aspect, NearPlane(),
                          FarPlane());
}

Mat4 Camera::WorldToViewMatrix(const Vec3& position, const Quat& rotation) {
  const Mat4 world = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
  // The mirror applies after the inverse, so a point 5 m ahead at z = +5 ends at -5.
  return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Camera* Camera::main() {
  for (Camera* camera : Enabled()) {
    if (camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() {
  return Enabled();
}

void Camera::OnActivated() {
  Enabled().push_back(this);
}

void Camera::OnDeactivated() {
  // Erasing keeps the others in order, which main() relies on to pick the first one enabled.
  std::erase(Enabled(), this);
}

}  // namespace platform
