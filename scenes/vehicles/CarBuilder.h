#pragma once
// The one function every vehicle prefab is built with: a root with its
// Rigidbody and VehicleController, chassis colliders, four wheels with their
// tyres and rims, a centre-of-mass point, the body (paint, livery, glass) and
// its head and brake lights, all on the vehicle layer. The game's roles (player, racer, police) add
// to it.

#include <string_view>

#include "core/GameDataManager.h"
#include "scenes/vehicles/CarSpec.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game {

// A body colour, a body texture (the livery's stripe) and a rim material of
// the vehicle's own; the garage recolours them. Glass, tyres and lights have
// materials of each built car.
VehicleMaterials MakeVehicleMaterials(const CarSpec& spec);

// Built where the runtime puts new objects, at the origin; the caller places
// it. Uses the first material of each kind.
platform::GameObject& BuildCar(platform::Runtime& runtime, const CarSpec& spec,
                               const VehicleMaterials& materials);

// Tags the car and every collider of it, so triggers and hits that test the
// collider's tag recognise it.
void TagCar(platform::GameObject& car, std::string_view tag);

}  // namespace game
