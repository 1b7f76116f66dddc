#pragma once
// The menu's pictures, painted in code: the lock of a level still to unlock
// and a small picture of each mode for its level cards. Each is painted the
// first time it is asked for and shared from then on.

#include <memory>

#include "core/CatalogueEnums.h"
#include "platform/render/Texture.h"

namespace game::scene {

std::shared_ptr<platform::Texture> LevelLock();
// A road to a chequered flag for races, a police light for chases and a
// checkpoint gate for the rest.
std::shared_ptr<platform::Texture> ModePicture(AiVehicleTypes kind);

}  // namespace game::scene
