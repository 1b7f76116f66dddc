#pragma once
// Fills the menu's garage when the menu opens: the garage map, then one instance of every
// vehicle the garage lists, one after another with a frame between two, each hidden under the
// garage's vehicle root with its paint, texture and rim materials copied from the catalogue;
// then the selected vehicle is shown and recorded in the session.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/tasks/ResumableTask.h"

namespace platform {
class LoadHandle;
}

namespace game {

class DataLoader;
class VehicleSelectionScript;
struct PlayerVehiclesData;
struct VehicleSetting;

struct MainMenuEvents {
  platform::SceneEvent<> onStartLoadingPlayerVehicles;
  platform::SceneEvent<> onSpawnAllPlayerVehicles;
  platform::SceneEvent<> onUnloadAllPlayerVehicles;
};

class MainMenuDataSpawner : public platform::Component {
 public:
  static constexpr int32_t kGarageMapID = 0;
  static constexpr const char* kNoSkinsError = "Add ModelSkinsManager Script on Player Vehicles";

  platform::Ref<DataLoader> dataLoader;
  platform::Ref<VehicleSelectionScript> mainmenuVehicles;
  platform::Ref<platform::GameObject> playerVehiclesSpawnPosition;
  platform::Ref<platform::GameObject> mapSpawnPoint;
  platform::Ref<platform::GameObject> garageSpawnPosition;  // no operation reads it
  MainMenuEvents events;

  void SpawnMapOrGarage(int32_t mapID);
  platform::ResumableTask<> SpawnAllVehiclesInMainMenu();
  void ActiveUnlockedPlayerVehicle();
  void UnloadAllPlayerVehicles_();

  void OnFirstTick() override;

 private:
  // Places the new instance under the vehicle root and fills the entry's materials.
  void OnGarageVehicle(const platform::LoadHandle& done, VehicleSetting& entry, int32_t vehicleID);
  void CopyMaterials(platform::GameObject& vehicle, VehicleSetting& entry,
                     const PlayerVehiclesData& catalogued);
  platform::ResumableTask<> UnloadAll();
};

}  // namespace game
