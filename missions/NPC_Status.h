#pragma once
// An opponent's status: its id, health and death, the name-and-rank tag over
// racers, and the events scene data binds to them. Police vehicles and racers
// carry it. Its health bar and damage come with the hit reactions.

#include <cstdint>

#include "missions/NPC_RaceData.h"
#include "platform/core/Component.h"
#include "platform/events/SceneEvent.h"

namespace game {

struct NPC_UiData {
  int32_t NPC_Id = 0;
  int32_t maxHealth = 100;
  float damage = 10.0f;  // health lost per hit
  bool isDead = false;
};

struct NPC_Events {
  platform::SceneEvent<> onEnable;
  platform::SceneEvent<> onDead;
};

class NPC_Status : public platform::Component {
 public:
  NPC_UiData NPC_data;
  NPC_RaceData npcRaceData;
  NPC_Events events;
};

}  // namespace game
