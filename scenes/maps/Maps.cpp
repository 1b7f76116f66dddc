/*
 * Builds the two maps, a town of blocks and roads and a showroom with a turntable, out of simple
 * meshes and boxes. Each build function creates a root object and passes it through helpers that
 * hang their pieces under it, with AddPiece making the drawn pieces and AddBox adding a matching
 * collider. Sizes come from the town layout constants or the room constants, and both maps are
 * laid out around their root's origin. The materials are shared pointers made beforehand by
 * MakeMapMaterials, so many pieces use the same one.
 */
#include "scenes/maps/Maps.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Mesh;
using platform::Runtime;
using platform::Vec3;

// The tiles fill the town exactly only while its full width is a multiple of this.
constexpr float kGroundTile = 10.0f;  // road mesh resolution, m
constexpr float kWallHeight = 3.0f;

// Gives the piece a renderer but no collider; a caller that wants it solid adds one, as AddBox
// does.
GameObject& AddPiece(Runtime& runtime, GameObject& parent, const char* name, int layer,
                     std::shared_ptr<Mesh> mesh, std::shared_ptr<platform::Material> material) {
  GameObject& piece = runtime.CreateObject(name, &parent.transform());
  piece.SetLayer(layer);
  auto& renderer = piece.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.materials = {std::move(material)};
  return piece;
}

// A static solid box with its renderer, placed by its centre.
void AddBox(Runtime& runtime, GameObject& parent, const char* name, int layer, const Vec3& size,
            const Vec3& centre, const std::shared_ptr<platform::Material>& material) {
  // The mesh and the collider take the same size, so what is seen is also what is hit.
  GameObject& box = AddPiece(runtime, parent, name, layer, Mesh::Box(size), material);
  box.transform().SetLocalPosition(centre);
  box.AddComponent<platform::BoxCollider>().size = size;
}

// Building heights differ block by block but are the same in every run.
float BuildingHeight(int i, int j, int k) {
  // Hashes the three indices, with no random state involved. The products are formed in signed
  // int, which has room for `i` up to 29.
  uint32_t h = static_cast<uint32_t>(i * 73856093) ^ static_cast<uint32_t>(j * 19349663) ^
               static_cast<uint32_t>(k * 83492791);
  // The shifts fold high bits into the low ones, so that the remainder below depends on the whole
  // value.
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The remainder is 0 to 32, so heights are whole metres. Indices 0, 0, 0 hash to 0 and give 8 m.
  return 8.0f + static_cast<float>(h % 33u);  // 8 to 40 m
}

// Lays the ground as one mesh of square tiles centred on the origin; the first tile's centre is
// half a tile in from the edge. It runs under the blocks too, whose sidewalks stand on it.
void AddRoads(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  auto ground = std::make_shared<Mesh>("Town roads");
  // The added half rounds to the nearest count. Plain truncation could lose a whole row if the
  // division came out just under a whole number.
  const int tiles = static_cast<int>(2.0f * town::kHalfExtent / kGroundTile + 0.5f);
  for (int x = 0; x < tiles; ++x) {
    for (int z = 0; z < tiles; ++z) {
      ground->AddQuad(kGroundTile, kGroundTile,
                      Vec3(-town::kHalfExtent + (x + 0.5f) * kGroundTile, 0.0f,
                           -town::kHalfExtent + (z + 0.5f) * kGroundTile));
    }
  }
  // `ground` is passed as a copy of the pointer, not moved, because the collider still reads its
  // vertices and indices below.
  GameObject& roads = AddPiece(runtime, map, "Roads", layers::kRoad, ground, m.asphalt);
  auto& collider = roads.AddComponent<platform::MeshCollider>();
  collider.vertices = ground->vertices;
  collider.indices = ground->indices;
}

// Raised sidewalks (their edges are the kerbs) with buildings on them.
void AddBlocks(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  const float h = town::kKerbHeight;
  for (int i = 0; i < town::kBlocks; ++i) {
    for (int j = 0; j < town::kBlocks; ++j) {
      const Vec3 c = town::BlockCentre(i, j);
      // Boxes are placed by their centre, so half the height puts the underside at road level and
      // the top at kerb height.
      AddBox(runtime, map, "Sidewalk", layers::kBuilding,
             Vec3(town::kBlockSize, h, town::kBlockSize), c + Vec3(0, h * 0.5f, 0), m.sidewalk);
      // Four buildings per block, set back from the kerb.
      const float quarter = town::kBlockSize * 0.25f;
      // k runs through the four quarters of the block: 0 is -x -z, 1 is +x -z, 2 is -x +z and 3 is
      // +x +z.
      for (int k = 0; k < 4; ++k) {
        const float height = BuildingHeight(i, j, k);
        const Vec3 offset((k % 2 == 0 ? -1.0f : 1.0f) * quarter, h + height * 0.5f,
                          (k < 2 ? -1.0f : 1.0f) * quarter);
        // A building 0.4 of a block wide, centred a quarter of a block out, covers 0.05 to 0.45 of
        // the block from its middle. That leaves 0.05 to the kerb and 0.1 between neighbours. Its
        // offset includes the kerb height, so it stands on the sidewalk rather than in it.
        AddBox(runtime, map, "Building", layers::kBuilding,
               Vec3(town::kBlockSize * 0.4f, height, town::kBlockSize * 0.4f), c + offset,
               m.building);
      }
    }
  }
}

// The walls are 1 m thick and stand outside the town, with their inner faces exactly on its edge.
// Each is 2 m longer than the town, so that neighbouring walls overlap at the corners and leave no
// gap.
void AddBoundary(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  const float e = town::kHalfExtent;
  const float y = kWallHeight * 0.5f;
  const Vec3 alongX(2 * e + 2, kWallHeight, 1);
  const Vec3 alongZ(1, kWallHeight, 2 * e + 2);
  AddBox(runtime, map, "Wall", layers::kBuilding, alongX, Vec3(0, y, e + 0.5f), m.wall);
  AddBox(runtime, map, "Wall", layers::kBuilding, alongX, Vec3(0, y, -e - 0.5f), m.wall);
  AddBox(runtime, map, "Wall", layers::kBuilding, alongZ, Vec3(e + 0.5f, y, 0), m.wall);
  AddBox(runtime, map, "Wall", layers::kBuilding, alongZ, Vec3(-e - 0.5f, y, 0), m.wall);
}

// Cars navigate on the roads only: one strip per road line in each direction.
void AddNavigation(GameObject& map) {
  // Fills in the surface's input with flat rectangles at road height. Sidewalks and buildings are
  // left out by never being added, so a change to the road layout has to reach this function as
  // well as the meshes.
  auto& surface = map.AddComponent<platform::NavMeshSurface>();
  platform::NavMeshBuildInput& input = surface.input;
  input.settings.cellSize = 0.5f;
  input.settings.cellHeight = 0.1f;
  const float e = town::kHalfExtent;
  const float half = town::kRoadWidth * 0.5f;
  // Runs up to and including kBlocks, as there is one more road than blocks each way. The strips
  // in the two directions overlap at each crossing, which joins them into one network.
  for (int r = 0; r <= town::kBlocks; ++r) {
    const float c = town::RoadCentre(r);
    input.AddRectangle(Vec3(c - half, 0, -e), Vec3(c + half, 0, e));
    input.AddRectangle(Vec3(-e, 0, c - half), Vec3(e, 0, c + half));
  }
}

// The showroom: a room of 24 by 18 m, 6 m high, its back wall (+Z) behind
// the turntable in the middle, the open side towards the camera (-Z).
constexpr float kRoomHalfWidth = 12.0f;
constexpr float kRoomHalfDepth = 9.0f;
constexpr float kRoomHeight = 6.0f;
// Sizes the disc, its rim and the collider together, so they stay in step.
constexpr float kTurntableRadius = 3.4f;

// The walls stand just outside the room, with their inner faces on its half-width and half-depth.
// The back wall is 2 m wider than the room to cover the ends of the side walls.
void AddShowroomShell(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  // The floor is 6 m deeper than the side walls are long, so it does not stop where they do.
  auto floor = Mesh::Quad(2.0f * kRoomHalfWidth, 2.0f * kRoomHalfDepth + 6.0f);
  GameObject& ground = AddPiece(runtime, map, "Floor", layers::kRoad, floor, m.garageFloor);
  auto& collider = ground.AddComponent<platform::MeshCollider>();
  collider.vertices = floor->vertices;
  collider.indices = floor->indices;
  const Vec3 side(1, kRoomHeight, 2.0f * kRoomHalfDepth);
  const float y = kRoomHeight * 0.5f;
  AddBox(runtime, map, "Wall", layers::kBuilding, side, Vec3(-kRoomHalfWidth - 0.5f, y, 0), m.wall);
  AddBox(runtime, map, "Wall", layers::kBuilding, side, Vec3(kRoomHalfWidth + 0.5f, y, 0), m.wall);
  AddBox(runtime, map, "BackWall", layers::kBuilding,
         Vec3(2.0f * kRoomHalfWidth + 2, kRoomHeight, 1), Vec3(0, y, kRoomHalfDepth + 0.5f),
         m.showroomBackWall);
  // A lit band along the back wall, and the ceiling above everything.
  AddBox(runtime, map, "WallLightStrip", layers::kBuilding,
         Vec3(2.0f * kRoomHalfWidth, 0.25f, 0.1f), Vec3(0, 3.2f, kRoomHalfDepth - 0.05f), m.lamp);
  // The ceiling is 0.4 m thick and centred 0.2 m above the room's height, so its underside meets
  // the tops of the walls.
  AddBox(runtime, map, "Ceiling", layers::kBuilding,
         Vec3(2.0f * kRoomHalfWidth + 2, 0.4f, 2.0f * kRoomHalfDepth + 2),
         Vec3(0, kRoomHeight + 0.2f, 0), m.wall);
}

// The round plinth the shown car stands on, with a rim round its edge; its
// collider is the square inside the disc, as wide as the longest car.
void AddTurntable(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  // The rim is 0.15 m wider than the disc but only 0.8 of its height, so it shows as a lower step
  // round it. Each is raised by half its own height to stand on the floor.
  constexpr float kHeight = 0.12f;
  GameObject& rim = AddPiece(runtime, map, "TurntableRim", layers::kBuilding,
                             Mesh::Cylinder(kTurntableRadius + 0.15f, kHeight * 0.8f, 48), m.trim);
  rim.transform().SetLocalPosition(Vec3(0, kHeight * 0.4f, 0));
  GameObject& disc = AddPiece(runtime, map, "Turntable", layers::kRoad,
                              Mesh::Cylinder(kTurntableRadius, kHeight, 48), m.turntable);
  disc.transform().SetLocalPosition(Vec3(0, kHeight * 0.5f, 0));
  // The largest square in a circle has a side of about 1.414 radii; 1.4 keeps the corners just
  // inside the disc, at 4.76 m for this radius.
  const float side = kTurntableRadius * 1.4f;
  disc.AddComponent<platform::BoxCollider>().size = Vec3(side, kHeight, side);
}

// Ceiling lamps: a row of panels, each with the point light it gives, and
// two spots on the turntable.
void AddShowroomLights(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  // The panels are 0.1 m thick, so a centre 0.05 m below the ceiling puts their tops flush with
  // it.
  const float lampY = kRoomHeight - 0.05f;
  // Three places across by two along make six panels. The light is a component of the panel
  // itself, so moving a panel moves its light.
  for (float x : {-7.0f, 0.0f, 7.0f}) {
    for (float z : {-4.0f, 4.0f}) {
      GameObject& lamp = AddPiece(runtime, map, "CeilingLamp", layers::kBuilding,
                                  Mesh::Box(Vec3(2.4f, 0.1f, 0.6f)), m.lamp);
      lamp.transform().SetLocalPosition(Vec3(x, lampY, z));
      auto& light = lamp.AddComponent<platform::Light>();
      light.type = platform::Light::Type::Point;
      light.intensity = 0.9f;
      light.range = 12.0f;
    }
  }
  for (float x : {-4.0f, 4.0f}) {
    GameObject& spot = runtime.CreateObject("TurntableSpot", &map.transform());
    spot.transform().SetLocalPosition(Vec3(x, lampY - 0.2f, -3.0f));
    // Comes after the position is set, because the direction depends on where the spot stands. It
    // aims at the map's origin, over which the turntable is centred.
    spot.transform().LookAt(map.transform().position());
    auto& light = spot.AddComponent<platform::Light>();
    light.type = platform::Light::Type::Spot;
    light.color = platform::Color{1.0f, 0.95f, 0.85f, 1.0f};
    light.intensity = 1.4f;
    light.range = 14.0f;
    light.spotAngle = 50.0f;
  }
}

// A tyre stack, a tool chest and a low display stand by the walls.
void AddShowroomProps(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  // The tyres are 0.26 m high and 0.27 m apart, with centres at 0.13, 0.40, 0.67 and 0.94 m, so a
  // 1 cm gap shows between them. They come from AddPiece and so have no collider, unlike the boxes
  // below.
  for (int k = 0; k < 4; ++k) {
    GameObject& tyre = AddPiece(runtime, map, "TyreStack", layers::kBuilding,
                                Mesh::Cylinder(0.38f, 0.26f, 20), m.tyre);
    tyre.transform().SetLocalPosition(Vec3(-9.5f, 0.13f + 0.27f * static_cast<float>(k), 6.5f));
  }
  // As with the other boxes here, y is half the height, which rests it on the floor.
  AddBox(runtime, map, "ToolChest", layers::kBuilding, Vec3(1.6f, 1.1f, 0.6f),
         Vec3(9.0f, 0.55f, 7.8f), m.trim);
  AddBox(runtime, map, "DisplayStand", layers::kBuilding, Vec3(3.0f, 0.5f, 1.0f),
         Vec3(-8.0f, 0.25f, -5.0f), m.turntable);
  AddBox(runtime, map, "Pillar", layers::kBuilding, Vec3(0.6f, kRoomHeight, 0.6f),
         Vec3(-10.5f, kRoomHeight * 0.5f, -8.0f), m.wall);
  AddBox(runtime, map, "Pillar", layers::kBuilding, Vec3(0.6f, kRoomHeight, 0.6f),
         Vec3(10.5f, kRoomHeight * 0.5f, -8.0f), m.wall);
}

}  // namespace

// Puts the colour into a one-pixel texture and leaves the material's own colour at its default,
// whereas the plain materials below take their colour directly.
std::shared_ptr<platform::Material> LightTinted(const std::string& name, platform::Color colour) {
  auto texture = std::make_shared<platform::Texture>(name + " surface", 1, 1);
  texture->pixels = {platform::ToColor32(colour)};
  auto material = std::make_shared<platform::Material>(name);
  material->mainTexture = std::move(texture);
  return material;
}

// The entries are matched by position, so their order has to follow the fields of MapMaterials;
// two swapped entries would still compile, as they share a type.
MapMaterials MakeMapMaterials() {
  using platform::Color;
  using platform::Material;
  return MapMaterials{
      LightTinted("Asphalt", Color{0.18f, 0.18f, 0.2f, 1.0f}),
      LightTinted("Sidewalk", Color{0.62f, 0.6f, 0.56f, 1.0f}),
      LightTinted("Building", Color{0.55f, 0.5f, 0.46f, 1.0f}),
      std::make_shared<Material>("Wall", Color{0.35f, 0.33f, 0.3f, 1.0f}),
      std::make_shared<Material>("Garage floor", Color{0.42f, 0.43f, 0.46f, 1.0f}),
      std::make_shared<Material>("Showroom back wall", Color{0.16f, 0.2f, 0.28f, 1.0f}),
      std::make_shared<Material>("Turntable", Color{0.78f, 0.78f, 0.8f, 1.0f}),
      std::make_shared<Material>("Showroom trim", Color{0.85f, 0.35f, 0.1f, 1.0f}),
      std::make_shared<Material>("Lamp", Color{1.0f, 0.98f, 0.92f, 1.0f}),
      std::make_shared<Material>("Tyre", Color{0.08f, 0.08f, 0.09f, 1.0f}),
  };
}

// The helpers only add to the map and do not read one another's pieces; they agree because they
// all use the same layout constants.
GameObject& BuildTownMap(Runtime& runtime, const MapMaterials& materials) {
  GameObject& map = runtime.CreateObject("Town");
  AddRoads(runtime, map, materials);
  AddBlocks(runtime, map, materials);
  AddBoundary(runtime, map, materials);
  AddNavigation(map);
  return map;
}

// The root is still where it was created when the lights are added, and the spots take their aim
// from that position.
GameObject& BuildGarageMap(Runtime& runtime, const MapMaterials& materials) {
  GameObject& map = runtime.CreateObject("Garage");
  AddShowroomShell(runtime, map, materials);
  AddTurntable(runtime, map, materials);
  AddShowroomLights(runtime, map, materials);
  AddShowroomProps(runtime, map, materials);
  return map;
}

}  // namespace game
