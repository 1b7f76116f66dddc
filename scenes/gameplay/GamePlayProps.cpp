// Props along the sidewalks of every block: trees, lamps and benches in the
// strip between the kerb and the buildings, switched on near the player by one
// DistanceCalculator, and cones round the road works near the free-driving
// start under a PlayerVision. They are scenery only (a renderer each, on shared
// meshes and materials, no colliders), so thousands of them cost nothing a frame
// beyond the walkers' few distance tests.

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "proximity/DistanceCalculator.h"
#include "proximity/PlayerVision.h"
#include "scenes/gameplay/GamePlayParts.h"
#include "scenes/maps/Maps.h"
#include "scenes/maps/TownLayout.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Mesh;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

// Distances in from the kerb, in the 3 m strip before the buildings.
constexpr float kLampInset = 0.6f;
constexpr float kTreeInset = 1.6f;
constexpr float kBenchInset = 2.4f;
constexpr float kConeInset = 0.3f;
constexpr int kTreesPerKerb = 7;
constexpr float kTreeGap = 7.5f;   // m between trees along a kerb
constexpr float kLampAt = 11.25f;  // m either side of the middle of a kerb
constexpr float kBenchAt = 3.75f;
constexpr int kConesPerKerb = 21;
constexpr float kConeGap = 2.0f;
constexpr float kConeRadius = 80.0f;  // m; cones are small

// The blocks beside the free-driving start whose kerbs have road works.
const int kRoadWorks[][2] = {{1, 1}, {2, 2}, {2, 1}};

struct Prop {
  const char* name;
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<platform::Material> material;
};

struct Props {
  Prop tree;
  Prop lamp;
  Prop bench;
  Prop cone;
};

Props MakeProps() {
  using platform::Color;
  auto tree = std::make_shared<Mesh>("Tree");
  tree->AddBox(Vec3(0.3f, 2.5f, 0.3f), Vec3(0.0f, 1.25f, 0.0f));
  tree->AddBox(Vec3(2.2f, 2.2f, 2.2f), Vec3(0.0f, 3.6f, 0.0f));
  auto lamp = std::make_shared<Mesh>("Lamp");
  lamp->AddBox(Vec3(0.15f, 4.5f, 0.15f), Vec3(0.0f, 2.25f, 0.0f));
  lamp->AddBox(Vec3(0.4f, 0.25f, 0.8f), Vec3(0.0f, 4.5f, -0.3f));
  auto bench = std::make_shared<Mesh>("Bench");
  bench->AddBox(Vec3(1.8f, 0.08f, 0.5f), Vec3(0.0f, 0.45f, 0.0f));
  bench->AddBox(Vec3(1.8f, 0.5f, 0.08f), Vec3(0.0f, 0.75f, 0.22f));
  // The day's light tints them, as it does the town.
  return Props{
      {"Tree", tree, LightTinted("Tree", Color{0.2f, 0.45f, 0.18f, 1.0f})},
      {"Lamp", lamp, LightTinted("Lamp", Color{0.25f, 0.25f, 0.28f, 1.0f})},
      {"Bench", bench, LightTinted("Bench", Color{0.45f, 0.3f, 0.15f, 1.0f})},
      {"Cone", Mesh::Box(Vec3(0.35f, 0.7f, 0.35f), Vec3(0.0f, 0.35f, 0.0f)),
       LightTinted("Cone", Color{0.95f, 0.45f, 0.05f, 1.0f})},
  };
}

// One kerb of a block: `along` runs the kerb, `inwards` points from the kerb
// to the block's middle. A prop on it has its back (+Z) to the block, so
// benches face the road and lamps lean over it.
struct Kerb {
  Vec3 middle;
  Vec3 along;
  Vec3 inwards;

  Vec3 At(float offset, float inset) const { return middle + along * offset + inwards * inset; }
  float yaw() const {
    return std::atan2(inwards.x, inwards.z) * 180.0f / std::numbers::pi_v<float>;
  }
};

// `count` offsets `gap` apart, centred on the middle of a kerb.
std::vector<float> Spaced(int count, float gap) {
  std::vector<float> offsets;
  for (int k = 0; k < count; ++k) {
    offsets.push_back((static_cast<float>(k) - static_cast<float>(count - 1) * 0.5f) * gap);
  }
  return offsets;
}

std::vector<Kerb> KerbsOf(int i, int j) {
  const float half = town::kBlockSize * 0.5f;
  const Vec3 c = town::BlockCentre(i, j) + Vec3(0.0f, town::kKerbHeight, 0.0f);
  return {{c + Vec3(0.0f, 0.0f, -half), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f)},
          {c + Vec3(0.0f, 0.0f, half), Vec3(1.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -1.0f)},
          {c + Vec3(-half, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(1.0f, 0.0f, 0.0f)},
          {c + Vec3(half, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.0f), Vec3(-1.0f, 0.0f, 0.0f)}};
}

void Place(Runtime& runtime, Transform& group, const Prop& prop, const Vec3& at, float yaw,
           std::vector<platform::Ref<GameObject>>& list) {
  GameObject& object = runtime.CreateObject(prop.name, &group);
  object.transform().SetPositionAndRotation(at, platform::Euler(0.0f, yaw, 0.0f));
  auto& renderer = object.AddComponent<platform::MeshRenderer>();
  renderer.mesh = prop.mesh;
  renderer.materials = {prop.material};
  list.emplace_back(&object);
}

void FurnishKerb(Runtime& runtime, Transform& group, const Props& props, const Kerb& kerb,
                 std::vector<platform::Ref<GameObject>>& list) {
  for (float t : Spaced(kTreesPerKerb, kTreeGap)) {
    Place(runtime, group, props.tree, kerb.At(t, kTreeInset), kerb.yaw(), list);
  }
  for (float t : {-kLampAt, kLampAt}) {
    Place(runtime, group, props.lamp, kerb.At(t, kLampInset), kerb.yaw(), list);
  }
  for (float t : {-kBenchAt, kBenchAt}) {
    Place(runtime, group, props.bench, kerb.At(t, kBenchInset), kerb.yaw(), list);
  }
}

void BuildStreetProps(Runtime& runtime, const Props& props) {
  GameObject& group = runtime.CreateObject("SidewalkProps");
  auto& switcher = group.AddComponent<DistanceCalculator>();
  for (int i = 0; i < town::kBlocks; ++i) {
    for (int j = 0; j < town::kBlocks; ++j) {
      for (const Kerb& kerb : KerbsOf(i, j)) {
        FurnishKerb(runtime, group.transform(), props, kerb, switcher.objects);
      }
    }
  }
}

void BuildRoadWorks(Runtime& runtime, const Props& props) {
  GameObject& group = runtime.CreateObject("RoadWorks");
  auto& vision = group.AddComponent<PlayerVision>();
  vision.maxDistance = kConeRadius;
  for (const auto& block : kRoadWorks) {
    for (const Kerb& kerb : KerbsOf(block[0], block[1])) {
      for (float t : Spaced(kConesPerKerb, kConeGap)) {
        Place(runtime, group.transform(), props.cone, kerb.At(t, kConeInset), 0.0f, vision.objects);
      }
    }
  }
}

}  // namespace

std::vector<std::shared_ptr<platform::Material>> BuildProps(Runtime& runtime) {
  const Props props = MakeProps();
  BuildStreetProps(runtime, props);
  BuildRoadWorks(runtime, props);
  return {props.tree.material, props.lamp.material, props.bench.material, props.cone.material};
}

}  // namespace game::scene
