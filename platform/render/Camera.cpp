#include "platform/render/Camera.h"

#include <algorithm>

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
  std::erase(Enabled(), this);
}

}  // namespace platform
