#include "missions/PlayerVehicleStatus.h"

#include "core/GameManager.h"
#include "missions/MissionScreens.h"
#include "platform/core/Runtime.h"
#include "platform/tasks/Waits.h"
#include "world/CustomCamShake.h"

namespace game {
namespace {

constexpr float kTrailsSpeed = 150.0f;      // km/h: above it trails and the top-speed blur
constexpr float kCalmSpeed = 80.0f;         // km/h: at or below it the effects wind down
constexpr float kNosEffectsSpeed = 130.0f;  // km/h: above it boosting shows the full effects
constexpr float kBoostPressed = 0.5f;       // boost input above this is the nitro button held
constexpr float kBoostReleased = 0.1f;      // ... at or below this it has been let go
constexpr float kTopSpeedBlur = 2.0f;
constexpr float kNosBlur = 4.0f;
constexpr float kCalmBlur = 0.2f;
constexpr float kBlurOffAt = 0.3f;         // the blur goes off once it has shrunk to this
constexpr float kNosChaseDistance = 8.0f;  // m behind the car while boosting at speed
constexpr float kNosPushPerKmh = 40.0f;    // N per km/h while boosting at speed
constexpr float kFastShake = 0.01f;
constexpr float kLowSpeedShake = 0.015f;
constexpr float kShakeSeconds = 0.01f;  // one frame: the loop renews it while boosting
constexpr int kPushGear = 1;            // the low-speed push helps only up to this gear
constexpr float kNitroFull = 100.0f;
constexpr float kPulseSeconds = 0.25f;

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void PlayerVehicleStatus::OnCreated() {
  if (!carController) carController = gameObject().GetComponent<platform::VehicleController>();
}

void PlayerVehicleStatus::OnActivated() {
  StartTask(StartUp());
}

platform::ResumableTask<> PlayerVehicleStatus::StartUp() {
  co_await platform::EndOfFrame();
  boostForceMaxDelay = kPulseSeconds;
  if (carController) nosMaxValue = carController->nitro;
  if (GameManager* session = GameManager::instance(); session && session->activeMainCam) {
    currentCam = session->activeMainCam;
  }
  platform::GameObject* camera = currentCam.get();
  if (camera == nullptr) co_return;
  if (auto* blur = camera->GetComponent<platform::BlurEffect>()) {
    blurFilter = blur;
    useNos = true;
  }
  platform::GameObject& root = camera->transform().root()->gameObject();
  if (auto* chase = root.GetComponent<platform::VehicleCamera>()) {
    vDC_Cam = chase;
    vdc_camInitialDistance = chase->followDistance;
  }
}

void PlayerVehicleStatus::SetPlayerVehicleSpecsInOpenWorld() {
  if (!carController) return;
  carController->maximumSpeed = kOpenWorldTopSpeed;
  carController->InitGears();
}

void SetOpenWorldSpecs(platform::GameObject* vehicle) {
  if (vehicle == nullptr) return;
  if (auto* status = vehicle->GetComponent<PlayerVehicleStatus>()) {
    status->SetPlayerVehicleSpecsInOpenWorld();
  }
}

void PlayerVehicleStatus::OnLateTick() {
  if (!useNos || !carController) return;
  const float speed = carController->speed();
  if (speed > kTrailsSpeed) {
    SetActive(trails, true);
    ApplyFilterOnTopSpeed();
  } else if (speed <= kCalmSpeed) {
    SetActive(trails, false);
    ResetBLurFilter();
  }
  OnUseNos();
  NosUiStatus();
}

void PlayerVehicleStatus::OnUseNos() {
  if (!carController) return;
  const platform::VehicleController& car = *carController;
  const float speed = car.speed();
  // A car that takes no input (held by the start countdown) ignores a held boost button.
  const float boost = car.acceptsInput ? car.boostInput : 0.0f;
  if (speed > kNosEffectsSpeed && boost > kBoostPressed) {
    Shake(kFastShake);
    ApplyFilterOnNos();
    ApplyForwardForce(kNosPushPerKmh);
    SetActive(nosFlamParticles, true);
  } else if (speed < car.maximumSpeed * 0.5f && boost > kBoostPressed) {
    Shake(kLowSpeedShake);
    if (car.currentGear <= kPushGear) ApplyForwardForce(speed > 0.0f ? force * 2.0f : 0.0f);
  } else if (boost <= kBoostReleased) {
    SetActive(nosFlamParticles, false);
  }
}

void PlayerVehicleStatus::ApplyFilterOnTopSpeed() {
  ApproachBlur(kTopSpeedBlur);
}

void PlayerVehicleStatus::ResetBLurFilter() {
  ApproachBlur(kCalmBlur);
  if (blurFilter && blurFilter->blurSize <= kBlurOffAt) blurFilter->SetEnabled(false);
  ApproachChaseDistance(vdc_camInitialDistance);
}

void PlayerVehicleStatus::ApplyFilterOnNos() {
  if (blurFilter) blurFilter->SetEnabled(true);
  ApproachBlur(kNosBlur);
  ApproachChaseDistance(kNosChaseDistance);
}

void PlayerVehicleStatus::ApplyForwardForce(float defaultForce_) {
  if (!carController) return;
  platform::VehicleController& car = *carController;
  if (!(car.nitro > nosMaxValue * 0.5f)) return;
  if (forceDelay > boostForceMaxDelay) {
    forceDelay = 0.0f;  // the pause between two pulses
    return;
  }
  forceDelay += runtime().clock().fixedDeltaTime;
  if (platform::Rigidbody* body = car.rigidbody.get()) {
    body->AddForce(transform().forward() * (car.speed() * defaultForce_));
  }
}

void PlayerVehicleStatus::NosUiStatus() {
  MissionScreens* screens = MissionScreens::current();
  if (screens == nullptr || !carController) return;
  screens->ShowNitro(carController->nitro / kNitroFull);
}

float PlayerVehicleStatus::ApproachShare() const {
  const platform::Rigidbody* body = carController ? carController->rigidbody.get() : nullptr;
  if (body == nullptr) return 0.0f;
  const float moving = platform::Magnitude(platform::Normalized(body->velocity()));
  return platform::Clamp01(runtime().clock().deltaTime * moving);
}

void PlayerVehicleStatus::ApproachBlur(float size) {
  if (!blurFilter) return;
  float& blur = blurFilter->blurSize;
  blur += ApproachShare() * (size - blur);
}

void PlayerVehicleStatus::ApproachChaseDistance(float distance) {
  if (!vDC_Cam) return;
  float& follow = vDC_Cam->followDistance;
  follow += ApproachShare() * (distance - follow);
}

void PlayerVehicleStatus::Shake(float magnitude) const {
  if (CustomCamShake* shake = CustomCamShake::instance()) {
    shake->StartCameraShake(magnitude, kShakeSeconds);
  }
}

}  // namespace game
