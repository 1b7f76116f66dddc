#pragma once
// Catalogue lookups by id: the first entry in list order whose id equals, or null when none
// does. Designers may repeat an id by mistake; the first entry then always wins.

#include <cstdint>

#include "core/GameDataManager.h"

namespace game {

const GameMaps* FindMap(const GameDataManager& catalogue, int32_t mapID);
const PlayerVehiclesData* FindPlayerVehicle(const GameDataManager& catalogue, int32_t vehicle_ID);
const AiRacingVehiclesData* FindRacingVehicle(const GameDataManager& catalogue, int32_t vehicleID);
const AiCopVehiclesData* FindCopVehicle(const GameDataManager& catalogue, int32_t vehicleID);
const SkyboxesData* FindSkybox(const GameDataManager& catalogue, int32_t id);

}  // namespace game
