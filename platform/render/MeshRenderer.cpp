#include "platform/render/MeshRenderer.h"

namespace platform {

const std::shared_ptr<Material>& MeshRenderer::material() const {
  static const std::shared_ptr<Material> kNone;
  return materials.empty() ? kNone : materials.front();
}

}  // namespace platform
