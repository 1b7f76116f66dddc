#pragma once
// A light the window shades with. Directional lights shine along the
// object's forward axis from infinitely far; point and spot lights reach
// `range` metres from the object, spot lights within a cone along forward.

#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace platform {

class Light : public Component {
 public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Directional;
  Color color = Color::white;
  float intensity = 1.0f;   // multiplies the colour; day light is about 1
  float range = 10.0f;      // m, point and spot lights
  float spotAngle = 30.0f;  // degrees, full cone of a spot light
  bool shadows = true;      // directional lights: the sun casts shadows

  // Every enabled light, in no particular order.
  static const std::vector<Light*>& enabledLights();

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  int enabledSlot_ = -1;
};

}  // namespace platform
