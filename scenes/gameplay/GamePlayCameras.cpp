#include <cstdint>
#include <iterator>
#include <string>

#include "content/DataSpawner.h"
#include "core/GameManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/vehicle/VehicleCamera.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayParts.h"
#include "scenes/gameplay/SceneCalls.h"
#include "world/ActionCam.h"
#include "world/CustomCamShake.h"
#include "world/CustomEventsAndProperties.h"
#include "world/ManualCameraClipping.h"
#include "world/MapScript.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

// How far each layer is drawn from the chase camera; the rest draw to the far plane.
constexpr float kFarPlane = 1000.0f;
struct LayerDistance {
  int layer;
  float distance;
};
constexpr LayerDistance kLayerDistances[] = {
    {layers::kBuilding, 700.0f},
    {layers::kVehicle, 350.0f},
    {layers::kProp, 180.0f},
};

// The minimap finds the player a moment after the scene starts: by then the
// player vehicle has spawned on the loaded map.
constexpr float kMinimapTargetDelay = 1.0f;
constexpr float kRouteWidth = 6.0f;  // m: thick enough to read from 650 m up
constexpr platform::Color kRouteColour{0.1f, 0.85f, 1.0f, 1.0f};
// The minimap's corner of the screen, top right under the pause button, clear of the
// HUD and of the touch buttons along the bottom.
constexpr platform::ViewportRect kMinimapRect{0.78f, 0.52f, 0.2f, 0.32f};
constexpr platform::Color kMinimapBackground{0.08f, 0.09f, 0.11f, 1.0f};
constexpr uint32_t kMinimapOnly = 1u << layers::kMinimap;
// The minimap shows the roads, the blocks, the cars and the route: at a few
// pixels a metre props, street furniture and trees are specks, and so are a
// car's small parts (its body stays), which the size limit leaves out.
constexpr uint32_t kMinimapShows =
    (1u << layers::kRoad) | (1u << layers::kBuilding) | (1u << layers::kVehicle) | kMinimapOnly;
constexpr float kMinimapSmallestPixels = 2.0f;
// The roads and blocks keep still: drawn into a picture the minimap lays back
// each frame, under the cars and the route drawn anew.
constexpr uint32_t kMinimapKept = (1u << layers::kRoad) | (1u << layers::kBuilding);
// Degrees: the blocks around the player from the map's height, not the whole town.
constexpr float kMinimapFieldOfView = 25.0f;

// The fly-over of free driving: from high above the town ahead, round to
// behind the car where the chase camera waits. Offsets are from the spot the
// chase camera looks at, in its heading's frame.
constexpr float kFocusAhead = 8.0f;  // m ahead of the chase camera
struct FlyOverWaypoint {
  Vec3 offset;  // the last waypoint is the chase camera itself
  float pace;   // progress per second of the segment ahead
};
constexpr FlyOverWaypoint kFlyOver[] = {
    {{60.0f, 70.0f, 80.0f}, 0.6f},
    {{-25.0f, 20.0f, -20.0f}, 0.6f},
    {{0.0f, 0.0f, 0.0f}, 0.6f},
};

// The chase camera's place: close behind and above the car, looking at the
// road ahead of it, so the car sits in the lower middle of the picture and
// the road ahead shows above it.
constexpr float kChaseDistance = 5.5f;    // m behind the car
constexpr float kChaseHeight = 2.2f;      // m above it
constexpr float kChaseLookHeight = 1.0f;  // m above the road, at the spot it looks at
constexpr float kChaseLookAhead = 5.0f;   // m ahead of the car, that spot

void PlaceChaseCamera(GameObject& mainCamera) {
  auto* chase = mainCamera.GetComponent<platform::VehicleCamera>();
  if (chase == nullptr) return;
  chase->followDistance = kChaseDistance;
  chase->height = kChaseHeight;
  chase->lookHeight = kChaseLookHeight;
  chase->lookAhead = kChaseLookAhead;
}

void AddShake(GameObject& mainCamera) {
  mainCamera.AddComponent<CustomCamShake>().cam = &mainCamera;
}

void AddClipping(GameObject& mainCamera) {
  auto& clipping = mainCamera.AddComponent<ManualCameraClipping>();
  clipping.defaultClipDistance = kFarPlane;
  for (const LayerDistance& d : kLayerDistances) {
    clipping.layerClipDistances[static_cast<size_t>(d.layer)].clipDistance = d.distance;
  }
  clipping.JustClip();
}

// The minimap's camera and route line; returns the camera's object.
GameObject& BuildMinimap(Runtime& runtime) {
  GameObject& minimap = runtime.CreateObject("Minimap");
  auto& map = minimap.AddComponent<MapScript>();

  GameObject& lens = runtime.CreateObject("MinimapCamera", &minimap.transform());
  lens.transform().SetPositionAndRotation(Vec3(0.0f, MapScript::kMapHeight, 0.0f),
                                          platform::Euler(90.0f, 0.0f, 0.0f));
  auto& camera = lens.AddComponent<platform::Camera>();
  camera.farClipPlane = MapScript::kMapFarClipPlane;
  camera.fieldOfView = kMinimapFieldOfView;
  // Over the chase camera's view, in its own corner.
  camera.depth = 1.0f;
  camera.rect = kMinimapRect;
  camera.clearFlags = platform::Camera::ClearFlags::SolidColor;
  camera.backgroundColor = kMinimapBackground;
  camera.cullingMask = kMinimapShows;
  camera.smallestPixels = kMinimapSmallestPixels;
  camera.sunShadows = false;
  camera.highlights = false;
  camera.keptLayers = kMinimapKept;
  map.mapCamera = &lens;

  GameObject& route = runtime.CreateObject("MinimapRoute", &minimap.transform());
  route.SetLayer(layers::kMinimap);
  auto& line = route.AddComponent<platform::LineRenderer>();
  line.width = kRouteWidth;
  line.color = kRouteColour;
  map.lr = &line;

  auto& findPlayer = minimap.AddComponent<CustomEventsAndProperties>();
  findPlayer.onEnableCallEvent = true;
  callingCustomEvents entry;
  entry.name = "FindPlayer";
  entry.eventCallingDelay = kMinimapTargetDelay;
  entry.callEvent.AddListener(Call(map, &MapScript::AssignTarget));
  entry.callEvent.AddListener(Call(map, &MapScript::ResetMapTarget));
  findPlayer.customEvent.push_back(std::move(entry));
  return lens;
}

// The flying camera hears as the chase camera does, and counts as the main
// camera while it flies.
GameObject& BuildFlyingCamera(Runtime& runtime) {
  GameObject& flying = runtime.CreateObject("ActionCamera");
  flying.SetTag("MainCamera");
  flying.AddComponent<platform::Camera>().cullingMask &= ~kMinimapOnly;
  flying.AddComponent<platform::AudioListener>();
  flying.SetActive(false);
  return flying;
}

GameObject& BuildFlyOverPath(Runtime& runtime, const GameObject& mainCamera) {
  GameObject& path = runtime.CreateObject("FlyOverPath");
  const Transform& chase = mainCamera.transform();
  const Vec3 focus = chase.position() + chase.forward() * kFocusAhead;
  const platform::Quat heading = platform::Euler(0.0f, chase.eulerAngles().y, 0.0f);
  int index = 0;
  for (const FlyOverWaypoint& wp : kFlyOver) {
    GameObject& waypoint =
        runtime.CreateObject("Waypoint " + std::to_string(index++), &path.transform());
    const bool last = &wp == &kFlyOver[std::size(kFlyOver) - 1];
    const Vec3 at = last ? chase.position() : focus + platform::Rotate(heading, wp.offset);
    waypoint.transform().SetPositionAndRotation(
        at, last ? chase.rotation() : platform::LookRotation(focus - at));
    waypoint.AddComponent<AddActionCamEvents>().CamMovingSpeedOnCurrentWp = wp.pace;
  }
  return path;
}

// Free driving opens with the fly-over; the minimap is off while it flies and
// comes back with the chase camera at the last waypoint.
void BuildFlyOver(Runtime& runtime, GameObject& mainCamera, GameObject& minimapCamera) {
  GameObject& path = BuildFlyOverPath(runtime, mainCamera);
  auto& fly = runtime.CreateObject("FlyOver").AddComponent<ActionCam>();
  fly.camPathRootObj = &path;
  fly.mainCamera = &mainCamera;
  fly.actionCam = &BuildFlyingCamera(runtime);
  fly.callMyCustomEvent = true;
  Transform* last = path.transform().GetChild(path.transform().childCount() - 1);
  last->gameObject().GetComponent<AddActionCamEvents>()->myEvent.AddListener(
      SetActive(minimapCamera, true));

  auto* spawner = runtime.FindObjectOfType<DataSpawner>(true);
  if (spawner == nullptr) {
    platform::log::Error(
        "The gameplay scene has no spawner; free driving opens without a fly-over");
    return;
  }
  spawner->events.onSpawnGameMap.AddListener(
      Call(fly, [map = platform::Ref<GameObject>(&minimapCamera)](ActionCam& flyOver) {
        const GameManager* session = GameManager::instance();
        if (session == nullptr || session->levelIsLoaded) return;
        if (map) map->SetActive(false);
        flyOver.StartActionCam();
      }));
}

}  // namespace

void BuildCameras(Runtime& runtime, GameObject& mainCamera, const GamePlayOverlay&) {
  if (auto* camera = mainCamera.GetComponent<platform::Camera>())
    camera->cullingMask &= ~kMinimapOnly;
  PlaceChaseCamera(mainCamera);
  AddShake(mainCamera);
  AddClipping(mainCamera);
  GameObject& minimapCamera = BuildMinimap(runtime);
  BuildFlyOver(runtime, mainCamera, minimapCamera);
}

}  // namespace game::scene
