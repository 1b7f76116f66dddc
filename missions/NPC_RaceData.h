#pragma once
// The name-and-rank tag that floats over a computer racer, with its mood face.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

struct NPC_RaceData {
  std::string NPC_Name = "Player";
  platform::Ref<platform::Text> nameText;
  int32_t NPC_rank = 0;
  platform::Ref<platform::Text> rankText;
  platform::Ref<platform::Image> npcBehaviour;  // shows the mood face

  // Stores both and shows them; a missing text control is skipped.
  void UpdateNpcStatus(const std::string& name, int32_t rank);
  // Shows the face; an empty sprite hides it.
  void UpdateNPC_Behaviour(std::shared_ptr<platform::Texture> sprite);
};

}  // namespace game
