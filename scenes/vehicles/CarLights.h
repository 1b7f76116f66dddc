#pragma once
// A vehicle's head and brake lights: two small lamps at the front, two at
// the rear, each drawn by its own emissive material. The brake lights glow
// brighter while the vehicle controller brakes (foot brake or handbrake),
// read every frame; the headlights are on until headlightsOn is cleared (the
// day and night cycle drives it).

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/vehicle/VehicleController.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

// Where the lamps go, in the vehicle's frame: +Z forward.
struct LightPlacement {
  float bodyWidth = 1.8f;  // m across the body
  float front = 2.1f;      // z of the front face
  float rear = -2.1f;      // z of the rear face
  float height = 0.6f;     // y of the lamps' middle
};

class CarLights : public platform::Component {
 public:
  static const platform::Color kHeadlightOn;
  static const platform::Color kHeadlightOff;
  static const platform::Color kBrakeLightIdle;
  static const platform::Color kBrakeLightBraking;

  bool headlightsOn = true;
  platform::Ref<platform::VehicleController> car;  // none: the brake lights never brighten
  std::shared_ptr<platform::Material> headlights;  // this vehicle's own
  std::shared_ptr<platform::Material> brakeLights;

  bool braking() const;
  void OnLateTick() override;
};

// Adds the four lamps as children of `root` and the component that lights them.
CarLights& AddCarLights(platform::Runtime& runtime, platform::GameObject& root,
                        const LightPlacement& placement, int layer);

}  // namespace game
