#include "missions/NPC_RaceData.h"

#include <utility>

namespace game {

void NPC_RaceData::UpdateNpcStatus(const std::string& name, int32_t rank) {
  NPC_Name = name;
  NPC_rank = rank;
  if (nameText) nameText->text = name;
  if (rankText) rankText->text = std::to_string(rank);
}

void NPC_RaceData::UpdateNPC_Behaviour(std::shared_ptr<platform::Texture> sprite) {
  if (npcBehaviour) npcBehaviour->sprite = std::move(sprite);
}

}  // namespace game
