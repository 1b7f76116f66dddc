/*
 * Stores floats in one map and vectors in another, and sends the main colour's name to the color
 * field on both reading and writing, so the field and the named property cannot disagree.
 */
#include "platform/render/Material.h"

namespace platform {

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetVector(const std::string& property, const glm::vec4& value) {
  if (property == kMainColor) {
    color = Color{value.x, value.y, value.z, value.w};
  } else {
    vectors_[property] = value;
  }
}

glm::vec4 Material::GetVector(const std::string& property) const {
  if (property == kMainColor) return {color.r, color.g, color.b, color.a};
  // Looked up with find, since operator[] would add an entry for a name that is merely read.
  auto it = vectors_.find(property);
  return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
}

void Material::SetColor(const std::string& property, const Color& value) {
  SetVector(property, {value.r, value.g, value.b, value.a});
}

Color Material::GetColor(const std::string& property) const {
  const glm::vec4 v = GetVector(property);
  return {v.x, v.y, v.z, v.w};
}

}  // namespace platform
