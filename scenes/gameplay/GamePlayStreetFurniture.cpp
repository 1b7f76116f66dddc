// Street lights and hurdles on the sidewalks of the north-east of town, and
// the multiplier pickups along the roads there. The missions' courses all lie
// between crossings 0 and 4 of both road grids, so furniture and pickups on
// roads past crossing 4 never stand in a race, chase start or checkpoint
// run; standing on the sidewalk, the furniture blocks no road either.

#include <memory>
#include <string>

#include "core/GameTags.h"
#include "missions/OnHitHurdle.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayParts.h"
#include "scenes/gameplay/LaneCourse.h"
#include "scenes/gameplay/RoadObjects.h"
#include "scenes/maps/TownLayout.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Material;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

// One block face of a road, driven from `from` towards `to`.
struct Stretch {
  Crossing from;
  Crossing to;
};

// North from the free-driving start, past the finish of the race that ends
// on this road, then east along road 6 and north along road 5: the way the
// pickups lead.
const Stretch kFurnishedStretches[] = {
    {{2, 5}, {2, 6}}, {{2, 6}, {3, 6}}, {{3, 6}, {4, 6}},
    {{4, 6}, {5, 6}}, {{5, 6}, {5, 7}}, {{5, 7}, {5, 8}},
};
// Metres past the stretch's first crossing; a block face runs from 7 to 67.
constexpr float kLightsAlong[] = {17.0f, 57.0f};
constexpr float kHurdleAlong = 37.0f;

struct PickupSpot {
  const char* tag;
  Stretch on;
};
const PickupSpot kPickups[] = {
    {tags::kCoins2x, {{2, 5}, {2, 6}}},  {tags::kCoins4x, {{2, 6}, {3, 6}}},
    {tags::kCoins6x, {{3, 6}, {4, 6}}},  {tags::kCoins8x, {{4, 6}, {5, 6}}},
    {tags::kCoins10x, {{5, 6}, {5, 7}}},
};
constexpr float kPickupAlong = 30.0f;  // clear of the hurdles at mid-block

struct Piece {
  const char* name;
  const char* tag;
  Vec3 size;             // m; stands on its base
  float mass;            // kg: light enough for any car to knock over
  float centreOfMassUp;  // m above the base: low, so it stands steady
  float inset;           // m from the kerb onto the sidewalk
};
constexpr Piece kStreetLight{.name = "StreetLight",
                             .tag = tags::kStreetLight,
                             .size = {0.25f, 4.5f, 0.25f},
                             .mass = 40.0f,
                             .centreOfMassUp = 0.8f,
                             .inset = 0.8f};
constexpr Piece kHurdle{.name = "Hurdle",
                        .tag = tags::kHurdle,
                        .size = {2.0f, 1.0f, 0.3f},
                        .mass = 15.0f,
                        .centreOfMassUp = 0.35f,
                        .inset = 0.6f};

constexpr float kPickupSize = 3.0f;  // m, a cube standing on the lane

struct Materials {
  std::shared_ptr<Material> pole =
      std::make_shared<Material>("Street light", platform::Color{0.3f, 0.32f, 0.35f, 1.0f});
  std::shared_ptr<Material> hurdle =
      std::make_shared<Material>("Hurdle", platform::Color{0.9f, 0.45f, 0.1f, 1.0f});
  std::shared_ptr<Material> coin =
      std::make_shared<Material>("Coin", platform::Color{1.0f, 0.8f, 0.15f, 1.0f});
};

// On the sidewalk beside `along` metres of the stretch: side 1 is the kerb
// to the right of the driving direction, -1 the one to the left.
LanePoint AtKerb(const Stretch& s, float along, int side, float inset) {
  const LanePoint lane = OnRoad(s.from, s.to, along);
  const float fromCentre = town::kRoadWidth * 0.5f + inset;
  return Offset(lane, static_cast<float>(side) * fromCentre - town::kLaneOffset, 0.0f);
}

void AddRenderer(GameObject& object, std::shared_ptr<platform::Mesh> mesh,
                 std::shared_ptr<Material> material) {
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.materials = {std::move(material)};
}

// A light body standing on the sidewalk, long side along the road. It gets a
// static footing of its own, level with the sidewalk, because the town map
// arrives a few frames after the scene.
void AddPiece(Runtime& runtime, Transform& group, const Piece& piece, const LanePoint& at,
              std::shared_ptr<Material> material) {
  const float yaw = at.yaw() + 90.0f;
  GameObject& footing =
      AddPoint(runtime, group, std::string(piece.name) + " Footing", at.position, yaw);
  footing.SetLayer(layers::kBuilding);
  auto& ground = footing.AddComponent<platform::BoxCollider>();
  ground.size = Vec3(piece.size.x + 0.4f, town::kKerbHeight, piece.size.z + 0.4f);
  ground.center = Vec3(0.0f, town::kKerbHeight * 0.5f, 0.0f);

  const Vec3 base = at.position + Vec3(0.0f, town::kKerbHeight, 0.0f);
  GameObject& object = AddPoint(runtime, group, piece.name, base, yaw);
  object.SetLayer(layers::kProp);
  object.SetTag(piece.tag);
  auto& body = object.AddComponent<platform::Rigidbody>();
  body.mass = piece.mass;
  body.centerOfMass = Vec3(0.0f, piece.centreOfMassUp, 0.0f);
  auto& box = object.AddComponent<platform::BoxCollider>();
  box.size = piece.size;
  box.center = Vec3(0.0f, piece.size.y * 0.5f, 0.0f);
  AddRenderer(object, platform::Mesh::Box(piece.size, box.center), std::move(material));
  object.AddComponent<OnHitHurdle>();
}

void AddPickup(Runtime& runtime, Transform& group, const PickupSpot& spot,
               const std::shared_ptr<Material>& coin) {
  GameObject& volume =
      AddPoint(runtime, group, spot.tag, OnRoad(spot.on.from, spot.on.to, kPickupAlong));
  volume.SetLayer(layers::kVolume);
  volume.SetTag(spot.tag);
  auto& box = volume.AddComponent<platform::BoxCollider>();
  box.isTrigger = true;
  box.size = Vec3(kPickupSize);
  box.center = Vec3(0.0f, kPickupSize * 0.5f, 0.0f);
  AddRenderer(volume, platform::Mesh::Box(Vec3(1.2f, 1.2f, 0.2f), box.center), coin);
}

}  // namespace

void BuildStreetFurniture(Runtime& runtime) {
  const Materials materials;
  Transform& furniture = runtime.CreateObject("StreetFurniture").transform();
  for (const Stretch& stretch : kFurnishedStretches) {
    for (int side : {1, -1}) {
      for (float along : kLightsAlong) {
        AddPiece(runtime, furniture, kStreetLight, AtKerb(stretch, along, side, kStreetLight.inset),
                 materials.pole);
      }
      AddPiece(runtime, furniture, kHurdle, AtKerb(stretch, kHurdleAlong, side, kHurdle.inset),
               materials.hurdle);
    }
  }
  Transform& pickups = runtime.CreateObject("MultiplierPickups").transform();
  for (const PickupSpot& spot : kPickups) AddPickup(runtime, pickups, spot, materials.coin);
}

}  // namespace game::scene
