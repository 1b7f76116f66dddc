#include "missions/CoinPicker.h"
#include "missions/NPC_Status.h"
#include "missions/OnAiPlayerHitObjects.h"
#include "missions/OnPlayerHitObjects.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Slider.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {
namespace {

constexpr float kHealthBarHeight = 2.4f;  // m above the car's root, clear of the roof

}  // namespace

void AddPlayerHitReactions(platform::Runtime&, platform::GameObject& car) {
  car.AddComponent<OnPlayerHitObjects>();
  car.AddComponent<CoinPicker>();
}

void AddRacerHitReactions(platform::Runtime&, platform::GameObject& car) {
  car.AddComponent<OnAiPlayerHitObjects>();
}

void AddPoliceHealth(platform::Runtime& runtime, platform::GameObject& car) {
  NPC_Status* status = car.GetComponent<NPC_Status>();
  if (status == nullptr) {
    platform::log::Error("The " + car.name() + " has no NPC_Status; it gets no health bar");
    return;
  }
  platform::GameObject& bar = runtime.CreateObject("HealthBar", &car.transform());
  bar.SetLayer(car.layer());
  bar.transform().SetLocalPosition(platform::Vec3(0.0f, kHealthBarHeight, 0.0f));
  auto& slider = bar.AddComponent<platform::Slider>();
  slider.interactable = false;
  bar.SetActive(false);  // shown for a moment after each hit
  status->NPC_data.healthSlider = slider;
  // The release first: the destroyed count then no longer lists this car,
  // so destroying the last one completes the chase.
  status->events.onDead.AddListener(scene::Call(*status, &NPC_Status::OnDeadReleaseCopVehihcle));
  status->events.onDead.AddListener(&NPC_Status::OnDeadUpdateDestroyedCop);
}

}  // namespace game
