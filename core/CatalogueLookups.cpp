/*
 * Answers the typed lookups through one linear search, to which each function passes its own list
 * and the member holding the id.
 */
#include "core/CatalogueLookups.h"

#include <vector>

namespace game {
namespace {

// The pointer to member lets one template serve entries whose id fields differ in name, such as
// mapID and vehicle_ID. With ids 3, 5, 5, a search for 5 returns the second entry. The result
// points into the catalogue's vector, so it is valid only until that list changes.
template <class Entry>
const Entry* FindFirst(const std::vector<Entry>& entries, int32_t Entry::*idField, int32_t id) {
  for (const Entry& entry : entries) {
    if (entry.*idField == id) return &entry;
  }
  return nullptr;
}

}  // namespace

const GameMaps* FindMap(const GameDataManager& catalogue, int32_t mapID) {
  return FindFirst(catalogue.spawningData.environments, &GameMaps::mapID, mapID);
}

const PlayerVehiclesData* FindPlayerVehicle(const GameDataManager& catalogue, int32_t vehicle_ID) {
  return FindFirst(catalogue.spawningData.playerVehicles, &PlayerVehiclesData::vehicle_ID,
                   vehicle_ID);
}

const AiRacingVehiclesData* FindRacingVehicle(const GameDataManager& catalogue, int32_t vehicleID) {
  return FindFirst(catalogue.spawningData.AI_RacingVehicles, &AiRacingVehiclesData::vehicleID,
                   vehicleID);
}

const AiCopVehiclesData* FindCopVehicle(const GameDataManager& catalogue, int32_t vehicleID) {
  return FindFirst(catalogue.spawningData.AI_CopVehicles, &AiCopVehiclesData::vehicleID, vehicleID);
}

const SkyboxesData* FindSkybox(const GameDataManager& catalogue, int32_t id) {
  return FindFirst(catalogue.skyBoxes, &SkyboxesData::id, id);
}

}  // namespace game
