/*
 * Drives one vehicle by writing throttle, brake and steering into its controller at each physics
 * step. Its three parts hold a reference back to it: the obstacle logic brakes and steers through
 * its methods, the waypoint driver handles the route, and the physics part sets speed and preset.
 * isOnBreak and steerInput carry state between steps, and brakeDelay times hard turns. The turn
 * assist does not depend on isAutoControl, so it works for a player-driven vehicle too.
 */
#include "ai/Vdc_ControlAssistant.h"

#include <limits>

#include "ai/VdcCustomUiControl.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/vehicle/VehicleSceneManager.h"

namespace game {
namespace {

constexpr float kMovingSpeed = 1.0f;     // m/s: slower counts as standing for the brake
constexpr float kHardTurn = 0.85f;       // steering beyond this is a hard turn
constexpr float kHandbrakeAfter = 0.3f;  // s of hard turn before the handbrake
constexpr float kTurnClutch = 0.5f;

}  // namespace

Vdc_ControlAssistant::Vdc_ControlAssistant() {
  hurdleDetection.controlAssistant = this;
  waypointSystemVdc.controlAssistant = this;
  physicsControl.controlAssistant = this;
}

void Vdc_ControlAssistant::ApplyGassInput() {
  platform::VehicleController* car = carController.get();
  // While isOnBreak is set the throttle is not written, so the zero from ApplyBrakeInput is not
  // undone here before ReleaseBrake.
  if (car == nullptr || isOnBreak || car->direction != 1 || car->gasCut()) return;
  car->clutchInput = 0.0f;
  car->throttleInput = gasInput;
}

void Vdc_ControlAssistant::ApplyBrakeInput() {
  isOnBreak = true;
  platform::VehicleController* car = carController.get();
  if (car == nullptr) return;
  // At 1 m/s or less the brake input keeps its earlier value and only the throttle is cut.
  if (BodySpeed() > kMovingSpeed && car->direction == 1) car->brakeInput = 1.0f;
  car->throttleInput = 0.0f;
}

void Vdc_ControlAssistant::ReleaseBrake() {
  isOnBreak = false;
  if (platform::VehicleController* car = carController.get()) car->brakeInput = 0.0f;
}

void Vdc_ControlAssistant::TurnSmootOnTopSpeed() {
  platform::VehicleController* car = carController.get();
  if (car == nullptr) return;
  const float dt = runtime().clock().deltaTime;
  if (car->steerInput != 0.0f && car->speed() > autoBrakeSpeedLimit) {
    car->brakeOverride = true;
    HoldHardTurn(*car, dt);
    return;
  }
  if (!car->brakeOverride) return;
  // The turn timer now runs backwards: a hard turn held for 0.5 s keeps the override for about 0.5
  // s after the fast steering ends.
  brakeDelay -= dt;
  if (brakeDelay > 0.0f) return;
  car->brakeOverride = false;
  car->brakeInput = 0.0f;
  brakeDelay = 0.0f;
  if (VdcCustomUiControl* ui = VdcCustomUiControl::instance()) ui->TurnOffAllIndicators();
}

// Counts hard-turn time up in brakeDelay; easing to 0.85 or below on either side restarts it from
// zero. With 0.02 s steps the handbrake comes on at about the sixteenth.
void Vdc_ControlAssistant::HoldHardTurn(platform::VehicleController& car, float dt) {
  const float s = car.steerInput;
  if (s >= -kHardTurn && s <= kHardTurn) {
    brakeDelay = 0.0f;
    return;
  }
  brakeDelay += dt;
  if (brakeDelay > kHandbrakeAfter) {
    car.handbrakeInput = 1.0f;
    car.throttleInput = 0.0f;
    car.clutchInput = kTurnClutch;
  }
  if (VdcCustomUiControl* ui = VdcCustomUiControl::instance()) {
    if (s > kHardTurn) {
      ui->TurnOnRightIndicator();
    } else {
      ui->TurnOnLeftIndicator();
    }
  }
}

void Vdc_ControlAssistant::TurnVehicleOnHurdleInput(float input) {
  if (platform::VehicleController* car = carController.get()) car->steerInput = input;
}

void Vdc_ControlAssistant::onPlayerExitFromVehicle() {
  isAutoControl = true;
}

void Vdc_ControlAssistant::EnableDisableDoorEnterButton(bool state) {
  platform::GameObject* button = DoorEnterButton.get();
  if (button == nullptr) return;
  button->SetActive(state);
  if (const platform::GameObject* player = Player()) {
    platform::Vec3 look = button->transform().position() - player->transform().position();
    // Dropping the height turns the button about the vertical only. Directly above or below the
    // player no direction is left, and the old rotation stays.
    look.y = 0.0f;
    if (platform::Magnitude(look) > 0.0f)
      button->transform().SetRotation(platform::LookRotation(look));
  }
}

float Vdc_ControlAssistant::DistanceFromTarget(const platform::Vec3& target) const {
  return platform::Distance(transform().position(), target);
}

float Vdc_ControlAssistant::DistanceFromPlayer() const {
  const platform::GameObject* player = Player();
  // Infinity fails the nearness tests, so there is no stop for a player and no door button, and
  // the respawn clearance counts as met.
  if (player == nullptr) return std::numeric_limits<float>::infinity();
  return platform::Distance(transform().position(), player->transform().position());
}

void Vdc_ControlAssistant::SetSteerInput(float value) {
  steerInput = value;
  if (platform::VehicleController* car = carController.get()) car->steerInput = steerInput;
}

void Vdc_ControlAssistant::RelaxSteering() {
  // Each call removes a share equal to the step time: 0.7 at 0.02 s becomes 0.686. The clamp keeps
  // a step over 1 s from swinging past zero.
  const float share = platform::Clamp01(runtime().clock().deltaTime);
  SetSteerInput(steerInput + (0.0f - steerInput) * share);
}

const platform::GameObject* Vdc_ControlAssistant::Player() const {
  if (activePlayer) return activePlayer.get();
  // The player's car is spawned after the scene is built, so scene data often
  // cannot name it: the vehicle package knows which car the player drives.
  const auto* vehicles = runtime().GetModule<platform::VehicleSceneManager>();
  if (vehicles == nullptr || !vehicles->activePlayerVehicle) return nullptr;
  return &vehicles->activePlayerVehicle->gameObject();
}

float Vdc_ControlAssistant::BodySpeed() const {
  return rb ? platform::Magnitude(rb->velocity()) : 0.0f;
}

void Vdc_ControlAssistant::OnCreated() {
  if (!carController) carController = GetComponent<platform::VehicleController>();
  if (!carController) {
    platform::log::Error("Vdc_ControlAssistant on \"" + name() +
                         "\" has no vehicle controller; it drives nothing");
  }
}

// The order matters: hurdleDetection.Start copies rb, and physicsControl.Start reads
// externalControl and the waypoint driver's speed.
void Vdc_ControlAssistant::OnFirstTick() {
  if (platform::VehicleController* car = carController.get()) {
    car->externalControl = isAutoControl;
    car->acceptsInput = true;
  }
  rb = GetComponent<platform::Rigidbody>();
  hurdleDetection.Start();
  StartTask(waypointSystemVdc.Start());
  physicsControl.Start();
}

void Vdc_ControlAssistant::OnDeactivated() {
  // Back on the route, so it is there when switched on again.
  if (runtime().isPlaying() && waypointSystemVdc.waypointsAreAssigned &&
      waypointSystemVdc.registredWaypointPosition) {
    waypointSystemVdc.ReSpawnVehicle();
  }
}

void Vdc_ControlAssistant::OnPhysicsTick() {
  if (isAutoControl) {
    if (hurdleDetection.hurdleDetectionState) {
      // Gas comes before obstacle handling, so a brake applied in this step overwrites the
      // throttle just set.
      ApplyGassInput();
      hurdleDetection.DetectHurdle();
      waypointSystemVdc.Update();
    }
    // Outside the pause check, so the watchdog and door button go on while hurdleDetectionState is
    // false.
    hurdleDetection.CalculateStayTime();
  }
  // Runs last, so a held hard turn overrides the throttle and clutch set above.
  TurnSmootOnTopSpeed();
}

}  // namespace game
