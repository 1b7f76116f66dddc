/*
 * Runs the menu garage as a chain that the first tick starts: the map load's completion starts the
 * walk over the vehicles, and the walk ends by choosing the one to show. The garage list is the
 * shared state. A step that loads a vehicle writes the object and its materials into the entry at
 * the same index, and the final choice hands one entry to currentVehicle. Callbacks that run after
 * a load reach the spawner through a Ref and test it first.
 */
#include "content/MainMenuDataSpawner.h"

#include "content/DataLoader.h"
#include "core/CatalogueLookups.h"
#include "core/GameManager.h"
#include "core/PlayerVehiclesRecord.h"
#include "garage/ModelSkinsManager.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/log/Log.h"
#include "platform/tasks/Waits.h"

namespace game {
namespace {

template <class List>
void Append(List& to, const List& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

void MainMenuDataSpawner::OnFirstTick() {
  SpawnMapOrGarage(kGarageMapID);
}

// Without a loader or a map spawn point nothing is loaded, and the vehicle walk does not start
// either, because it is started only from the map load's completion.
void MainMenuDataSpawner::SpawnMapOrGarage(int32_t mapID) {
  if (!dataLoader || !mapSpawnPoint) return;
  // The callback keeps a Ref instead of the bare pointer, since the spawner can be destroyed while
  // the map is still loading.
  platform::Ref<MainMenuDataSpawner> self = this;
  dataLoader->InstantiateGameMap(mapID, mapSpawnPoint->transform())
      .Completed([self](const platform::LoadHandle&) {
        if (self) self->StartTask(self->SpawnAllVehiclesInMainMenu());
      });
}

platform::ResumableTask<> MainMenuDataSpawner::SpawnAllVehiclesInMainMenu() {
  events.onStartLoadingPlayerVehicles.Invoke();
  // Entries are read by index after every wait: scene callbacks may touch the list meanwhile.
  for (size_t i = 0; mainmenuVehicles && i < mainmenuVehicles->playerVehicles.size(); ++i) {
    platform::log::Info("Instantiate Vehicles");
    // The catalogue is used here only for its length, while the id comes from the garage entry.
    // With 5 garage entries and 3 catalogued vehicles, entries 0 to 2 are loaded, and 3 and 4 only
    // wait a frame.
    const bool catalogued = dataLoader && dataLoader->dataManager &&
                            i < dataLoader->dataManager->spawningData.playerVehicles.size();
    if (catalogued && playerVehiclesSpawnPosition) {
      const int32_t id = mainmenuVehicles->playerVehicles[i].vehicleID;
      platform::LoadHandle vehicle =
          dataLoader->InstantiatePlayerVehicle(id, playerVehiclesSpawnPosition->transform());
      platform::Ref<MainMenuDataSpawner> self = this;
      // The entry is found by the index of this step: the walk waits for the instance, so the
      // index cannot have moved on when the step runs.
      vehicle.Completed([self, i, id](const platform::LoadHandle& done) {
        // The entry is looked up afresh instead of being captured by reference: a change to the
        // list during the load could leave a reference into the vector dangling.
        if (!self || !self->mainmenuVehicles || i >= self->mainmenuVehicles->playerVehicles.size())
          return;
        self->OnGarageVehicle(done, self->mainmenuVehicles->playerVehicles[i], id);
      });
      // Waiting here keeps the walk to one vehicle load at a time.
      co_await vehicle;
    }
    co_await platform::NextFrame{};
  }
  // The choice needs the objects and materials that the loop stored, so it comes after it.
  // Listeners of the event then find the selection already made.
  ActiveUnlockedPlayerVehicle();
  events.onSpawnAllPlayerVehicles.Invoke();
}

void MainMenuDataSpawner::OnGarageVehicle(const platform::LoadHandle& done, VehicleSetting& entry,
                                          int32_t vehicleID) {
  platform::GameObject* vehicle = done.Object();
  if (vehicle != nullptr) {
    platform::Transform* root =
        mainmenuVehicles->vehicleRoot ? &mainmenuVehicles->vehicleRoot->transform() : nullptr;
    vehicle->transform().SetParent(root, true);
    vehicle->SetActive(false);
    // The local position and rotation are written after parenting because they are relative to the
    // parent. The spawn point's own local values are used, so the vehicle gets that same offset
    // under vehicleRoot.
    if (playerVehiclesSpawnPosition) {
      const platform::Transform& spawn = playerVehiclesSpawnPosition->transform();
      vehicle->transform().SetLocalPosition(spawn.localPosition());
      vehicle->transform().SetLocalRotation(spawn.localRotation());
    }
  }
  // A null object is stored too, which clears an earlier instance from the entry. The early return
  // then leaves the entry's material lists as they were.
  entry.vehicle = vehicle;
  if (vehicle == nullptr) return;
  // CopyMaterials only appends, so without this reset a second walk over the garage would add to
  // the lists of the first.
  entry.vehicleMaterials = {};
  const PlayerVehiclesData* catalogued =
      dataLoader && dataLoader->dataManager ? FindPlayerVehicle(*dataLoader->dataManager, vehicleID)
                                            : nullptr;
  if (catalogued != nullptr) CopyMaterials(*vehicle, entry, *catalogued);
}

// With 3 catalogued paints and a default skin of 2 meshes, the entry ends with 6 paint materials,
// while the colour skin, cleared at each pass, ends with 2 meshes. Without a skins component no
// paint is added, but the texture and rim materials are still copied.
void MainMenuDataSpawner::CopyMaterials(platform::GameObject& vehicle, VehicleSetting& entry,
                                        const PlayerVehiclesData& catalogued) {
  VehicleMaterials& materials = entry.vehicleMaterials;
  auto* skins = vehicle.GetComponent<ModelSkinsManager>();
  // One pass per catalogued paint material; each pass rebuilds the one colour skin from the
  // default skin, so the entry's paint list holds the default materials once a pass.
  for (size_t pass = 0; pass < catalogued.vehicleMaterials.bodyColorMaterials.size(); ++pass) {
    if (skins == nullptr) {
      platform::log::Error(kNoSkinsError);
      continue;
    }
    skins->colorMaterials.clear();
    for (const SkinsMeshData& mesh : skins->defaultSkin.meshData) {
      materials.bodyColorMaterials.push_back(mesh.material);
      if (skins->colorMaterials.empty()) skins->colorMaterials.push_back(PlayerColorSkins{});
      skins->colorMaterials.front().meshData.push_back({mesh.meshRenderer, mesh.material});
    }
  }
  Append(materials.bodyTextureMaterials, catalogued.vehicleMaterials.bodyTextureMaterials);
  Append(materials.rimMaterials, catalogued.vehicleMaterials.rimMaterials);
}

void MainMenuDataSpawner::ActiveUnlockedPlayerVehicle() {
  if (!mainmenuVehicles) return;
  const PlayerVehiclesRecord record;
  const int32_t selected = record.GetSelectedVehicleID();
  std::vector<VehicleSetting>& entries = mainmenuVehicles->playerVehicles;
  // The search ends at the first entry that is both unlocked and selected, so only that one is
  // shown and written to the session.
  for (size_t i = 0; i < entries.size(); ++i) {
    VehicleSetting& entry = entries[i];
    if (record.GetVehicleUnlockStatus(entry.vehicleID)) {
      if (entry.vehicleID != selected) continue;
      if (entry.vehicle) entry.vehicle->SetActive(true);
      if (GameManager* session = GameManager::instance()) {
        // The record the session holds now: after spawning, the last vehicle spawned's.
        session->selectedPlayerVehicle->id = entry.vehicleID;
        session->selectedPlayerVehicle->vehicleName_ = entry.name;
        session->selectedPlayerVehicle->playerVehicle_ = entry.vehicle;
      }
      mainmenuVehicles->currentVehicle = entry;
      mainmenuVehicles->UpdatePlayerSkin();
      return;
    }
    // Reached when the last entry is locked and no earlier one matched. It is shown as a fallback,
    // and the session's record stays unchanged.
    if (i + 1 == entries.size()) {
      mainmenuVehicles->currentVehicle = entry;
      if (entry.vehicle) entry.vehicle->SetActive(true);
      mainmenuVehicles->UpdatePlayerSkin();
    }
  }
}

void MainMenuDataSpawner::UnloadAllPlayerVehicles_() {
  StartTask(UnloadAll());
}

// Without a loader the task ends at once and the unload event is not raised, so a listener must
// not count on hearing it.
platform::ResumableTask<> MainMenuDataSpawner::UnloadAll() {
  if (!dataLoader) co_return;
  co_await dataLoader->UnloadAllPlayerVehicels();
  platform::log::Info("All Vehicles are Released");
  events.onUnloadAllPlayerVehicles.Invoke();
}

}  // namespace game
