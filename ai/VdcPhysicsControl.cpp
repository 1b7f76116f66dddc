/*
 * Writes top speed, gears and handling preset into the owner's controller. Start copies the
 * self-driving speed first, because SetMaxSpeed reads that copy, and applies the preset last, when
 * overridePhysicsSettings asks for it. Without an owner or controller no vehicle is changed.
 */
#include "ai/VdcPhysicsControl.h"

#include <string>

#include "ai/Vdc_ControlAssistant.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game {
namespace {

constexpr int kGears = 4;

}  // namespace

void VdcPhysicsControl::Start() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return;
  waypointSystemVdc.autoMovingSpeed = owner->waypointSystemVdc.autoMovingSpeed;
  SetMaxSpeed(maxSpeed);
  if (overridePhysicsSettings) OverrideVehicleCofigs();
}

void VdcPhysicsControl::SetMaxSpeed(float speed_) {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  platform::VehicleController* car = owner != nullptr ? owner->carController.get() : nullptr;
  if (car == nullptr) return;
  // Decided at the time of the call: a changed externalControl affects the speed only when this
  // runs again.
  if (car->externalControl) speed_ = waypointSystemVdc.autoMovingSpeed;
  car->maximumSpeed = speed_;
  car->totalGears = kGears;
  // Comes after both assignments, so the gears are built for the new speed and count.
  car->InitGears();
}

void VdcPhysicsControl::OverrideVehicleCofigs() {
  Vdc_ControlAssistant* owner = controlAssistant.get();
  if (owner == nullptr) return;
  const int32_t index = static_cast<int32_t>(selectBehaviourType.behaviorType);
  if (auto* settings = owner->runtime().GetModule<platform::VehicleSettings>()) {
    settings->overrideBehaviour = true;
    settings->selectedBehaviourIndex = index;
  } else {
    platform::log::Error("\"" + owner->name() +
                         "\" finds no vehicle settings; the package keeps its behaviour");
  }
  const auto& list = selectBehaviourType.vehicleConfiguration;
  // Slots are filled one per frame and scene code may change the list, so the selected entry can
  // be absent; the controller is then left alone.
  if (index < 0 || static_cast<size_t>(index) >= list.size() || !list[static_cast<size_t>(index)]) {
    return;
  }
  if (platform::VehicleController* car = owner->carController.get()) {
    list[static_cast<size_t>(index)]->OverrideConfigs(*car);
  }
}

}  // namespace game
