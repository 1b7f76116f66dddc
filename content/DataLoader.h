#pragma once
// The one place where catalogue entries become scene objects and back. It
// looks entries up in the catalogue, asks the asset loader for assets and
// instances, registers what it spawned in the session manager's lists, and
// releases it again: one by id, or all of a kind spread over frames. Scene
// changes that the game asks for go through LoadScene_, which unloads all
// spawned content first. A change goes ahead only to a registered scene, and
// while one is under way every other request, for any scene, is refused:
// unloading twice would walk the same lists twice and load two scenes.
//
// Release walks and scene loads run as detached tasks, whether or not this
// loader still exists. From the moment a change begins until the next scene
// shows, the loader spawns nothing and lists nothing: the walks go over the
// lists as they stood, and what would land in them now belongs to a scene
// that is going. An instance asked for before the change that arrives during
// it is released at once. The next scene loads 1.5 s after the change began,
// or once the last walk is over if one still goes.

#include <cstdint>
#include <memory>
#include <string>

#include "content/DataLoaderEvents.h"
#include "core/GameDataManager.h"
#include "missions/ContentRequests.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/ResumableTask.h"
#include "world/WeatherContent.h"

namespace game {

// Where a kind of spawned content stands in the catalogue.
template <class Entry>
struct Catalogued;

class DataLoader : public platform::Component, public ContentRequests, public WeatherContent {
 public:
  std::shared_ptr<GameDataManager> dataManager;  // the catalogue, set in scene data
  int32_t mapID_ = 0;                            // remembered by LoadSelectedGameMap
  int32_t playerVehicleID = 0;                   // scene data; nothing reads it
  DataLoaderEvents events;

  // The most recently created loader.
  static DataLoader* instance() { return instance_.get(); }

  void LoadSelectedGameMap(int32_t mapID);
  platform::LoadHandle InstantiateGameMap(int32_t mapID);
  platform::LoadHandle InstantiateGameMap(int32_t mapID, const platform::Transform& spawnPoint);
  void UnLoadAllGameMaps();

  void LoadSelectedPlayerVehicle(int32_t vehicleID);
  platform::LoadHandle InstantiatePlayerVehicle(int32_t vehicleID,
                                                const platform::Transform& spawnPoint);
  platform::LoadHandle InstantiateAiRacingVehicle(int32_t vehicleID,
                                                  const platform::Transform& spawnPoint);
  platform::LoadHandle instantiateAiPoliceVehicle(int32_t vehicleID,
                                                  const platform::Transform& spawnPoint);
  void UnloadSelectedPlayerVehicle(int32_t vehicleID);
  void UnloadSelectedRacingVehicle(int32_t vehicleID);
  void UnloadSelectedPoliceVehicle(platform::GameObject* vehicle) override;
  void UnloadAll_AiRacingVehicles();
  // Completes when every player vehicle is released and the list is clear.
  platform::ResumableTask<> UnloadAllPlayerVehicels();
  void UnloadAllPoliceVehicles() override;
  void LoadAllPlayerVehicles();

  void LoadSkybox(int32_t skyboxID);
  platform::LoadHandle LoadAndGetSkybox(int32_t skyboxID) override;
  platform::LoadHandle LoadAndIntstantiateRain() override;
  const GameDataManager* Catalogue() const override { return dataManager.get(); }

  void LoadScene_(const std::string& sceneName) override;
  // A change of scene is under way: the scene this loader serves is being left.
  bool LeavingScene() const override { return !sceneChange_.empty(); }

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::AssetLoader* Loader() const;
  // The one spawn path of every kind of content: an instance of the
  // catalogue entry's asset at the spawn point (the origin when null), with
  // the kind's own completion step, which lists it in the session, attached
  // before the handle is returned. A missing entry gets an error line naming
  // the kind and the id, and an empty handle.
  template <class Entry>
  platform::LoadHandle Spawn(const Catalogued<Entry>& kind, int32_t id,
                             const platform::Transform* spawnPoint);
  void LoadGameMaps();
  void LoadPlayerVehicles();
  // The tasks may outlive this loader: they reach it only through `self`.
  static platform::ResumableTask<> LoadSkyboxTask(platform::LoadHandle load);
  static platform::ResumableTask<> LoadAsyncScene(platform::Ref<DataLoader> self,
                                                  platform::AssetLoader& loader,
                                                  std::string sceneName);
  static platform::ResumableTask<> UnloadAllData(platform::Ref<DataLoader> self,
                                                 platform::AssetLoader& loader);

  static platform::Ref<DataLoader> instance_;
  std::string sceneChange_;  // the scene a change under way goes to, else empty
};

}  // namespace game
