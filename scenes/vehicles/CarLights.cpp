/*
 * Gives a vehicle its lamps and recolours them while it runs. AddCarLights makes one material for
 * the front pair and one for the rear pair, hands each to both lamps of its pair and keeps it in
 * the component, so OnLateTick changes two lamps by setting one colour. The controller is looked
 * up once, while building, so it must already be on the root by then.
 */
#include "scenes/vehicles/CarLights.h"

#include <string>

#include "platform/core/Runtime.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

using platform::Color;
using platform::Material;
using platform::Vec3;

const Vec3 kLampSize{0.34f, 0.12f, 0.04f};  // m: wide, low and thin
// A lamp 0.34 m wide reaches 0.17 m either side of its middle, so 0.03 m of body stays free beyond
// it.
constexpr float kLampInset = 0.2f;          // m from the body's side to the lamp's middle

std::shared_ptr<Material> LampMaterial(const std::string& name, const Color& glow) {
  auto material = std::make_shared<Material>(name, Color::black);  // all it shows is its glow
  material->SetColor(Material::kEmissionColor, glow);
  return material;
}

void AddLamp(platform::Runtime& runtime, platform::GameObject& root, const char* name,
             const Vec3& at, const std::shared_ptr<Material>& material, int layer) {
  platform::GameObject& lamp = runtime.CreateObject(name, &root.transform());
  lamp.SetLayer(layer);
  lamp.transform().SetLocalPosition(at);
  auto& renderer = lamp.AddComponent<platform::MeshRenderer>();
  renderer.mesh = platform::Mesh::Box(kLampSize);
  renderer.materials = {material};
  renderer.castShadows = false;
}

}  // namespace

const Color CarLights::kHeadlightOn{1.0f, 0.96f, 0.82f, 1.0f};
// Not black: the material's base colour is black, so this dim grey is all that shows the lamp when
// it is off.
const Color CarLights::kHeadlightOff{0.14f, 0.14f, 0.13f, 1.0f};
const Color CarLights::kBrakeLightIdle{0.4f, 0.02f, 0.02f, 1.0f};
const Color CarLights::kBrakeLightBraking{1.0f, 0.1f, 0.06f, 1.0f};

bool CarLights::braking() const {
  const platform::VehicleController* controller = car.get();
  // Any input above zero gives the full braking colour; there is no scale between the two.
  return controller != nullptr &&
         (controller->brakeInput > 0.0f || controller->handbrakeInput > 0.0f);
}

void CarLights::OnLateTick() {
  if (headlights) {
    headlights->SetColor(Material::kEmissionColor, headlightsOn ? kHeadlightOn : kHeadlightOff);
  }
  if (brakeLights) {
    brakeLights->SetColor(Material::kEmissionColor,
                          braking() ? kBrakeLightBraking : kBrakeLightIdle);
  }
}

CarLights& AddCarLights(platform::Runtime& runtime, platform::GameObject& root,
                        const LightPlacement& placement, int layer) {
  auto& lights = root.AddComponent<CarLights>();
  lights.headlights = LampMaterial(root.name() + " headlights", CarLights::kHeadlightOn);
  lights.brakeLights = LampMaterial(root.name() + " brake lights", CarLights::kBrakeLightIdle);
  lights.car = root.GetComponent<platform::VehicleController>();
  const float x = placement.bodyWidth * 0.5f - kLampInset;
  // With front at 2.1 the lamp's middle lies at 2.12 and its back touches the body's face; at the
  // rear, -2.1 gives -2.12.
  const float half = kLampSize.z * 0.5f;  // standing just out of the body's face
  const float y = placement.height;
  AddLamp(runtime, root, "HeadlightLeft", Vec3(-x, y, placement.front + half), lights.headlights,
          layer);
  AddLamp(runtime, root, "HeadlightRight", Vec3(x, y, placement.front + half), lights.headlights,
          layer);
  AddLamp(runtime, root, "BrakeLightLeft", Vec3(-x, y, placement.rear - half), lights.brakeLights,
          layer);
  AddLamp(runtime, root, "BrakeLightRight", Vec3(x, y, placement.rear - half), lights.brakeLights,
          layer);
  return lights;
}

}  // namespace game
