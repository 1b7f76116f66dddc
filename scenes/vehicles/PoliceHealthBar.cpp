#include <string>
#include <utility>

#include "missions/NPC_Status.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/vehicles/FloatingCanvas.h"
#include "scenes/vehicles/VehicleParts.h"
#include "world/FloatingTag.h"

namespace game {
namespace {

using platform::Vec2;

constexpr float kBarHeight = 1.9f;  // m above the car's root, just clear of the roof
// Canvas units: one centimetre each at full size, so the bar is 2.2 m wide.
constexpr Vec2 kBarSize{220.0f, 30.0f};
constexpr float kBorder = 4.0f;
constexpr platform::Color kBarBack{0.08f, 0.08f, 0.1f, 0.85f};
constexpr platform::Color kHealth{0.9f, 0.15f, 0.1f, 1.0f};

// Covers its parent, less `inset` units on every side.
platform::RectTransform& Inset(platform::Runtime& runtime, platform::GameObject& parent,
                               std::string name, float inset) {
  platform::GameObject& element = runtime.CreateObject(std::move(name), &parent.transform());
  element.SetLayer(parent.layer());
  auto& rect = element.AddComponent<platform::RectTransform>();
  rect.anchorMin = Vec2(0.0f, 0.0f);
  rect.anchorMax = Vec2(1.0f, 1.0f);
  rect.sizeDelta = Vec2(-2.0f * inset);
  return rect;
}

// The bar's own object carries the slider and no graphic, so the slider's
// disabled tint greys nothing; the health rules show and hide that object.
platform::Slider& AddHealthBar(platform::Runtime& runtime, platform::GameObject& car) {
  platform::GameObject& bar = AddFloatingCanvas(runtime, car, "HealthBar", kBarHeight, kBarSize);
  // The police chase from behind: the bar of one that rams the player shows there too.
  bar.GetComponent<FloatingTag>()->hidesBehindPlayer = false;
  Inset(runtime, bar, "Background", 0.0f).gameObject().AddComponent<platform::Panel>().color =
      kBarBack;
  platform::RectTransform& area = Inset(runtime, bar, "FillArea", kBorder);
  platform::RectTransform& fill = Inset(runtime, area.gameObject(), "Fill", 0.0f);
  fill.gameObject().AddComponent<platform::Panel>().color = kHealth;
  auto& slider = bar.AddComponent<platform::Slider>();
  slider.interactable = false;
  slider.fillRect = fill;
  bar.SetActive(false);  // shown for a moment after each hit
  return slider;
}

}  // namespace

void AddPoliceHealth(platform::Runtime& runtime, platform::GameObject& car) {
  NPC_Status* status = car.GetComponent<NPC_Status>();
  if (status == nullptr) {
    platform::log::Error("The " + car.name() + " has no NPC_Status; it gets no health bar");
    return;
  }
  status->NPC_data.healthSlider = AddHealthBar(runtime, car);
  // The release first: the destroyed count then no longer lists this car,
  // so destroying the last one completes the chase.
  status->events.onDead.AddListener(scene::Call(*status, &NPC_Status::OnDeadReleaseCopVehihcle));
  status->events.onDead.AddListener(&NPC_Status::OnDeadUpdateDestroyedCop);
}

}  // namespace game
