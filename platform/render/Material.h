#pragma once
// A render material: a colour, a texture and named float, vector and colour
// properties. Colours and vectors share one set of names, as shaders see
// them, and "_Color" is the main colour itself. Materials are shared assets:
// changing one changes every renderer that uses it.

#include <map>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace platform {

class Material : public Asset {
 public:
  static constexpr const char* kMainColor = "_Color";
  // Light the surface gives off, drawn unlit (lamps, lights); black when unset.
  static constexpr const char* kEmissionColor = "_EmissionColor";
  // 0 matte .. 1 a small, bright highlight from the sun.
  static constexpr const char* kGlossiness = "_Glossiness";

  explicit Material(std::string name = "", Color c = Color::white)
      : Asset(std::move(name)), color(c) {}

  void SetFloat(const std::string& property, float value) { floats_[property] = value; }
  float GetFloat(const std::string& property) const;  // 0 when absent
  bool HasFloat(const std::string& property) const { return floats_.count(property) > 0; }
  void SetVector(const std::string& property, const glm::vec4& value);
  glm::vec4 GetVector(const std::string& property) const;  // zero when absent
  void SetColor(const std::string& property, const Color& value);
  Color GetColor(const std::string& property) const;  // transparent black when absent

  Color color;
  std::shared_ptr<Texture> mainTexture;

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
};

}  // namespace platform
