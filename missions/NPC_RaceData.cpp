#include "missions/NPC_RaceData.h"

#include <utility>

#include "platform/core/GameObject.h"

namespace game {

void NPC_RaceData::UpdateNpcStatus(const std::string& name, int32_t rank) {
  NPC_Name = name;
  NPC_rank = rank;
  if (nameText) nameText->text = name;
  if (rankText) rankText->text = std::to_string(rank);
}

void NPC_RaceData::UpdateNPC_Behaviour(std::shared_ptr<platform::Texture> sprite) {
  platform::Image* face = npcBehaviour.get();
  if (face == nullptr) return;
  face->sprite = std::move(sprite);
  // Without a picture the image would draw a blank square, so the face waits hidden.
  face->gameObject().SetActive(face->sprite != nullptr);
}

}  // namespace game
