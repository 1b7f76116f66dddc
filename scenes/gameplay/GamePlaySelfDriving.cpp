// Cars that drive themselves round blocks of the town on the right-hand lane,
// each with its own handling preset, and a door button for each that shows
// when the player stops beside it: pressing it takes the car over. They belong
// to free driving: when a mission starts they are switched off, so they never
// stand on a start grid or in a race.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "ads/GlobleEvents.h"
#include "ai/VdcCustomUiControl.h"
#include "ai/Vdc_ControlAssistant.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayOverlay.h"
#include "scenes/gameplay/GamePlayParts.h"
#include "scenes/gameplay/RoadObjects.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/maps/TownLayout.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/HandlingPresets.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "ui/UiManager.h"

namespace game::scene {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;

constexpr char kDoorCaption[] = "上车";
constexpr float kCornerRadius = 6.0f;  // m, the bend each corner is rounded to
constexpr int kCornerSteps = 4;        // arcs between the waypoints of a bend
constexpr float kWaypointGap = 11.0f;  // m between waypoints on a straight
// The car heads for a waypoint once it is this near the one before, and
// swings towards it gently: it drives a smooth line within a metre or so of
// its route, and once round a parked car it does not cut back in before it
// is past.
constexpr float kWaypointReach = 6.0f;
constexpr float kTurnSpeed = 1.5f;
// The obstacle rays start at the nose, at bonnet height, and reach 7.5 m on:
// a car ahead is seen beyond the 7 m (from the middle of the car) within
// which the car only brakes, so it steers round it first.
constexpr float kRayHeight = 0.5f;
constexpr float kDetectionRadius = 9.0f;  // 7.5 m rays
constexpr float kSwerve = 50.0f;          // a full turn of the wheel away from it

// The blocks [i0, i1] x [j0, j1] a loop goes round.
struct Blocks {
  int i0, j0, i1, j1;
};

struct SelfDrivingCar {
  const CarSpec* spec;
  const char* name;
  platform::Color colour;
  VdcBehaviour behaviour;  // what the player feels after taking it over
  Blocks loop;
};

// Near the free-driving start: one ahead of it, one oncoming on its road, one
// on the next road east.
const SelfDrivingCar kCars[] = {
    {&kSportsCoupe,
     "SelfDriving Coupe",
     {0.9f, 0.9f, 0.95f, 1},
     VdcBehaviour::Racing,
     {2, 3, 2, 3}},
    {&kMuscleCar,
     "SelfDriving Muscle",
     {0.95f, 0.45f, 0.05f, 1},
     VdcBehaviour::Drift,
     {1, 2, 1, 2}},
    {&kHatchback, "SelfDriving Hatch", {0.6f, 0.2f, 0.75f, 1}, VdcBehaviour::Fun, {3, 2, 4, 2}},
};

float YawOf(const Vec3& d) {
  return std::atan2(d.x, d.z) * 180.0f / std::numbers::pi_v<float>;
}

// Waypoints round a clockwise loop of lane corners (right turns only): the
// straights in even steps and each corner as a bend, each point facing the next.
std::vector<Vec3> RoundedLoop(const std::vector<Vec3>& corners) {
  std::vector<Vec3> points;
  const size_t n = corners.size();
  for (size_t k = 0; k < n; ++k) {
    const Vec3& from = corners[k];
    const Vec3& corner = corners[(k + 1) % n];
    const Vec3& next = corners[(k + 2) % n];
    const Vec3 in = platform::Normalized(corner - from);
    const Vec3 out = platform::Normalized(next - corner);
    const Vec3 start = from + in * kCornerRadius;
    const Vec3 end = corner - in * kCornerRadius;
    const int steps = std::max(1, static_cast<int>(platform::Distance(start, end) / kWaypointGap));
    for (int s = 0; s < steps; ++s) {
      points.push_back(platform::Lerp(start, end, static_cast<float>(s) / steps));
    }
    const Vec3 centre = corner - in * kCornerRadius + out * kCornerRadius;
    for (int s = 0; s < kCornerSteps; ++s) {
      const float a = std::numbers::pi_v<float> * 0.5f * static_cast<float>(s) / kCornerSteps;
      points.push_back(centre - out * (kCornerRadius * std::cos(a)) +
                       in * (kCornerRadius * std::sin(a)));
    }
  }
  return points;
}

GameObject& AddRoute(Runtime& runtime, Transform& group, const SelfDrivingCar& car) {
  GameObject& route = runtime.CreateObject(std::string(car.name) + " Route", &group);
  const std::vector<Vec3> points =
      RoundedLoop(town::LoopAround(car.loop.i0, car.loop.j0, car.loop.i1, car.loop.j1));
  for (size_t k = 0; k < points.size(); ++k) {
    const Vec3 ahead = points[(k + 1) % points.size()] - points[k];
    AddPoint(runtime, route.transform(), "Waypoint " + std::to_string(k + 1), points[k],
             YawOf(ahead));
  }
  return route;
}

// Hidden at first; its car shows it.
GameObject& AddDoorButton(Runtime& runtime, Transform& canvas, const SelfDrivingCar& car) {
  GameObject& object = runtime.CreateObject(std::string("DoorEnterButton ") + car.name, &canvas);
  auto& rect = object.AddComponent<platform::RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = platform::Vec2(1.0f, 1.0f);
  rect.anchoredPosition = platform::Vec2(-60.0f, -260.0f);
  rect.sizeDelta = platform::Vec2(260.0f, 110.0f);
  object.AddComponent<platform::Panel>().color = platform::Color{0.2f, 0.7f, 0.3f, 1.0f};
  object.AddComponent<platform::Button>();
  GameObject& caption = runtime.CreateObject("Caption", &object.transform());
  auto& label = caption.AddComponent<platform::Text>();
  label.text = kDoorCaption;
  label.fontSize = 44;
  label.alignment = platform::TextAnchor::MiddleCenter;
  object.SetActive(false);
  return object;
}

// The player takes the car over: it stops driving itself and gets its
// preset and the driven top speed; the car left behind stays braked where it is.
void TakeOver(Vdc_ControlAssistant& car) {
  auto* vehicles = car.runtime().GetModule<platform::VehicleSceneManager>();
  platform::VehicleController* controller = car.carController.get();
  if (vehicles == nullptr || controller == nullptr) return;
  platform::VehicleController* left = vehicles->activePlayerVehicle.get();
  if (left == controller) return;
  if (left != nullptr) {
    left->externalControl = true;
    left->throttleInput = 0.0f;
    left->steerInput = 0.0f;
    left->brakeInput = 1.0f;
  }
  car.EnableDisableDoorEnterButton(false);
  car.isAutoControl = false;
  controller->externalControl = false;
  car.physicsControl.OverrideVehicleCofigs();
  car.physicsControl.SetMaxSpeed(car.physicsControl.maxSpeed);
  vehicles->RegisterPlayerVehicle(*controller);
}

// Returns the car's door button.
GameObject& AddCar(Runtime& runtime, Transform& group, Transform& canvas,
                   const SelfDrivingCar& car) {
  GameObject& route = AddRoute(runtime, group, car);
  CarSpec spec = *car.spec;
  spec.name = car.name;
  spec.bodyColour = car.colour;
  GameObject& object = BuildCar(runtime, spec, MakeVehicleMaterials(spec));
  object.transform().SetParent(&group, false);
  const Transform& first = *route.transform().GetChild(0);
  object.transform().SetPositionAndRotation(first.position(), first.rotation());

  GameObject& nose = runtime.CreateObject("RayEmitPoint", &object.transform());
  nose.transform().SetLocalPosition(Vec3(0.0f, kRayHeight, spec.bodySize.z * 0.5f));

  auto& assistant = object.AddComponent<Vdc_ControlAssistant>();
  assistant.isAutoControl = true;
  HurdleDetection& hurdles = assistant.hurdleDetection;
  // Cars, the player's among them; cones and benches are pushed aside at this pace.
  hurdles.hurdleObjectsLayer = 1u << layers::kVehicle;
  hurdles.rayEmitPoint = &nose;
  hurdles.detectionRadius = kDetectionRadius;
  hurdles.turnSpeedOnHurdle = kSwerve;
  assistant.waypointSystemVdc.waypointsParentObj = &route;
  assistant.waypointSystemVdc.turnSpeed = kTurnSpeed;
  assistant.waypointSystemVdc.accuracy = kWaypointReach;
  // It stands on the first waypoint: the second is the one to head for, also
  // while the route is still being gathered and it already rolls.
  assistant.waypointSystemVdc.currentWayPoint = 1;
  assistant.physicsControl.selectBehaviourType.behaviorType = car.behaviour;
  assistant.physicsControl.selectBehaviourType.vehicleConfiguration = HandlingPresets();
  GameObject& button = AddDoorButton(runtime, canvas, car);
  assistant.DoorEnterButton = &button;
  button.GetComponent<platform::Button>()->onClick.AddListener(Call(assistant, &TakeOver));
  return button;
}

}  // namespace

void BuildSelfDrivingCars(Runtime& runtime, const GamePlayOverlay& overlay) {
  if (overlay.ui == nullptr) {
    platform::log::Error("The self-driving cars find no overlay; they are not built");
    return;
  }
  runtime.CreateObject("VdcCustomUiControl").AddComponent<VdcCustomUiControl>();
  GameObject& group = runtime.CreateObject("SelfDrivingCars");
  Transform& canvas = overlay.ui->transform();
  std::vector<GameObject*> buttons;
  for (const SelfDrivingCar& car : kCars) {
    buttons.push_back(&AddCar(runtime, group.transform(), canvas, car));
  }

  auto* events = runtime.FindObjectOfType<GlobleEvents>(true);
  if (events == nullptr) {
    platform::log::Error("The self-driving cars find no global events; they stay on in missions");
    return;
  }
  platform::SceneEvent<>& start = events->globleEventsData.onMisisonStart;
  start.AddListener(SetActive(group, false));
  for (GameObject* button : buttons) start.AddListener(SetActive(*button, false));
}

}  // namespace game::scene
