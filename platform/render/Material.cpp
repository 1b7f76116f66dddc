#include "platform/render/Material.h"

namespace platform {

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

glm::vec4 Material::GetVector(const std::string& property) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

}  // namespace platform
