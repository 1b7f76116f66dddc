#include "scenes/maps/Maps.h"

#include <cstdint>

#include "platform/core/Runtime.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameLayers.h"
#include "scenes/maps/TownLayout.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Mesh;
using platform::Runtime;
using platform::Vec3;

constexpr float kGroundTile = 10.0f;  // road mesh resolution, m
constexpr float kWallHeight = 3.0f;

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
  GameObject& box = AddPiece(runtime, parent, name, layer, Mesh::Box(size), material);
  box.transform().SetLocalPosition(centre);
  box.AddComponent<platform::BoxCollider>().size = size;
}

// Building heights differ block by block but are the same in every run.
float BuildingHeight(int i, int j, int k) {
  uint32_t h = static_cast<uint32_t>(i * 73856093) ^ static_cast<uint32_t>(j * 19349663) ^
               static_cast<uint32_t>(k * 83492791);
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return 8.0f + static_cast<float>(h % 33u);  // 8 to 40 m
}

void AddRoads(Runtime& runtime, GameObject& map, const MapMaterials& m) {
  auto ground = std::make_shared<Mesh>("Town roads");
  const int tiles = static_cast<int>(2.0f * town::kHalfExtent / kGroundTile + 0.5f);
  for (int x = 0; x < tiles; ++x) {
    for (int z = 0; z < tiles; ++z) {
      ground->AddQuad(kGroundTile, kGroundTile,
                      Vec3(-town::kHalfExtent + (x + 0.5f) * kGroundTile, 0.0f,
                           -town::kHalfExtent + (z + 0.5f) * kGroundTile));
    }
  }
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
      AddBox(runtime, map, "Sidewalk", layers::kBuilding,
             Vec3(town::kBlockSize, h, town::kBlockSize), c + Vec3(0, h * 0.5f, 0), m.sidewalk);
      // Four buildings per block, set back from the kerb.
      const float quarter = town::kBlockSize * 0.25f;
      for (int k = 0; k < 4; ++k) {
        const float height = BuildingHeight(i, j, k);
        const Vec3 offset((k % 2 == 0 ? -1.0f : 1.0f) * quarter, h + height * 0.5f,
                          (k < 2 ? -1.0f : 1.0f) * quarter);
        AddBox(runtime, map, "Building", layers::kBuilding,
               Vec3(town::kBlockSize * 0.4f, height, town::kBlockSize * 0.4f), c + offset,
               m.building);
      }
    }
  }
}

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
  auto& surface = map.AddComponent<platform::NavMeshSurface>();
  platform::NavMeshBuildInput& input = surface.input;
  input.settings.cellSize = 0.5f;
  input.settings.cellHeight = 0.1f;
  const float e = town::kHalfExtent;
  const float half = town::kRoadWidth * 0.5f;
  for (int r = 0; r <= town::kBlocks; ++r) {
    const float c = town::RoadCentre(r);
    input.AddRectangle(Vec3(c - half, 0, -e), Vec3(c + half, 0, e));
    input.AddRectangle(Vec3(-e, 0, c - half), Vec3(e, 0, c + half));
  }
}

}  // namespace

MapMaterials MakeMapMaterials() {
  using platform::Color;
  using platform::Material;
  return MapMaterials{
      std::make_shared<Material>("Asphalt", Color{0.18f, 0.18f, 0.2f, 1.0f}),
      std::make_shared<Material>("Sidewalk", Color{0.62f, 0.6f, 0.56f, 1.0f}),
      std::make_shared<Material>("Building", Color{0.55f, 0.5f, 0.46f, 1.0f}),
      std::make_shared<Material>("Wall", Color{0.35f, 0.33f, 0.3f, 1.0f}),
      std::make_shared<Material>("Garage floor", Color{0.8f, 0.8f, 0.82f, 1.0f}),
  };
}

GameObject& BuildTownMap(Runtime& runtime, const MapMaterials& materials) {
  GameObject& map = runtime.CreateObject("Town");
  AddRoads(runtime, map, materials);
  AddBlocks(runtime, map, materials);
  AddBoundary(runtime, map, materials);
  AddNavigation(map);
  return map;
}

GameObject& BuildGarageMap(Runtime& runtime, const MapMaterials& materials) {
  GameObject& map = runtime.CreateObject("Garage");
  auto floor = Mesh::Quad(30.0f, 30.0f);
  GameObject& ground = AddPiece(runtime, map, "Floor", layers::kRoad, floor, materials.garageFloor);
  auto& collider = ground.AddComponent<platform::MeshCollider>();
  collider.vertices = floor->vertices;
  collider.indices = floor->indices;
  const Vec3 side(1, 6, 30);
  const Vec3 back(30, 6, 1);
  AddBox(runtime, map, "Wall", layers::kBuilding, side, Vec3(-15.5f, 3, 0), materials.wall);
  AddBox(runtime, map, "Wall", layers::kBuilding, side, Vec3(15.5f, 3, 0), materials.wall);
  AddBox(runtime, map, "Wall", layers::kBuilding, back, Vec3(0, 3, 15.5f), materials.wall);
  return map;
}

}  // namespace game
