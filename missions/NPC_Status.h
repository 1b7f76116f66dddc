#pragma once
// An opponent's status: its id, health and death, the name-and-rank tag over
// racers, and the events scene data binds to them. Police vehicles and racers
// carry it; only those with a health bar can be damaged.

#include <cstdint>

#include "missions/NPC_RaceData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/ui/Slider.h"

namespace game {

struct NPC_UiData {
  int32_t NPC_Id = 0;
  int32_t maxHealth = 100;
  float damage = 10.0f;                          // health lost per hit
  platform::Ref<platform::Slider> healthSlider;  // shown for a while after each hit
  bool isDead = false;
};

struct NPC_Events {
  platform::SceneEvent<> onEnable;
  platform::SceneEvent<> onDead;
};

class NPC_Status : public platform::Component {
 public:
  static constexpr float kHealthShownSeconds = 2.0f;

  NPC_UiData NPC_data;
  NPC_RaceData npcRaceData;
  NPC_Events events;

  // One hit: health drops by `damage`; at 0 the vehicle dies once (onDead).
  // Every hit shows the health bar for kHealthShownSeconds.
  void ApplyDamage();
  // Bound to onDead: the content loader releases this police vehicle.
  void OnDeadReleaseCopVehihcle();
  // Bound to onDead after the release, so the count sees this vehicle gone:
  // the last one destroyed wins the chase. Static, because by then this
  // vehicle no longer exists.
  static void OnDeadUpdateDestroyedCop();

  void OnFirstTick() override;
  void OnActivated() override;
};

}  // namespace game
