#include "content/DataLoader.h"

#include <algorithm>

#include "core/CatalogueLookups.h"
#include "core/GameManager.h"
#include "missions/NPC_Status.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/tasks/Waits.h"

namespace game {
namespace {

using platform::AssetKind;
using platform::LoadHandle;
using platform::Ref;

// A release walk goes over its list as it stood when it began; these tell
// whether the list is still that list.
template <class T>
bool Unchanged(const std::vector<T>& now, const std::vector<T>& before) {
  return now == before;
}

void ReportChangedList(const char* list) {
  platform::log::Error(std::string("The ") + list +
                       " list changed while its release walk ran; the walk stops there");
}

void SetSkybox(platform::Runtime& runtime, std::shared_ptr<platform::Material> material) {
  if (auto* settings = runtime.GetModule<platform::RenderSettings>()) {
    settings->skybox = std::move(material);
  }
}

}  // namespace

Ref<DataLoader> DataLoader::instance_;

void DataLoader::OnCreated() {
  instance_ = this;
  Provide(*this);
}

void DataLoader::OnDestroyed() {
  if (instance_ == this) instance_.reset();
  Withdraw(*this);
}

platform::AssetLoader* DataLoader::Loader() const {
  auto* loader = runtime().GetModule<platform::AssetLoader>();
  if (loader == nullptr) platform::log::Error("The content loader needs the asset loader");
  return loader;
}

LoadHandle DataLoader::Instantiate(const platform::AssetRef* ref, const char* what, int32_t id,
                                   const platform::Transform* spawnPoint) {
  if (ref == nullptr) {
    platform::log::Error(std::string("No ") + what + " has id " + std::to_string(id));
    return {};
  }
  platform::AssetLoader* loader = Loader();
  if (loader == nullptr) return {};
  if (spawnPoint == nullptr) {
    return loader->InstantiateAsync(*ref, platform::kVec3Zero, platform::kQuatIdentity);
  }
  return loader->InstantiateAsync(*ref, spawnPoint->position(), spawnPoint->rotation());
}

// --- maps ------------------------------------------------------------------

void DataLoader::LoadSelectedGameMap(int32_t mapID) {
  mapID_ = mapID;
  platform::AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  Ref<DataLoader> self = this;
  loader->Initialize().Completed([self](const LoadHandle&) {
    if (self) self->LoadGameMaps();
  });
}

void DataLoader::LoadGameMaps() {
  platform::log::Info("Maps are loading");
  if (!dataManager || dataManager->spawningData.environments.empty()) return;
  const GameMaps* entry = FindMap(*dataManager, mapID_);
  platform::AssetLoader* loader = Loader();
  if (entry == nullptr || loader == nullptr) return;
  Ref<DataLoader> self = this;
  loader->LoadAsset(entry->map, AssetKind::Prefab).Completed([self](const LoadHandle&) {
    if (self) self->InstantiateGameMap(self->mapID_);
  });
}

LoadHandle DataLoader::InstantiateGameMap(int32_t mapID) {
  return SpawnMap(mapID, nullptr, "Maps Instantiate call");
}

LoadHandle DataLoader::InstantiateGameMap(int32_t mapID, const platform::Transform& spawnPoint) {
  return SpawnMap(mapID, &spawnPoint, "Maps Instantiate call2");
}

LoadHandle DataLoader::SpawnMap(int32_t mapID, const platform::Transform* spawnPoint,
                                const char* logLine) {
  events.onStartLoadGameMap.Invoke();
  platform::log::Info(logLine);
  const GameMaps* entry = dataManager ? FindMap(*dataManager, mapID) : nullptr;
  LoadHandle handle =
      Instantiate(entry != nullptr ? &entry->map : nullptr, "map", mapID, spawnPoint);
  if (!handle.IsValid()) return handle;
  Ref<DataLoader> self = this;
  handle.Completed([self](const LoadHandle& done) {
    if (self) self->events.onSpawnGameMap.Invoke();
    if (GameManager* session = GameManager::instance()) {
      session->environments.emplace_back(done.Object());
    }
  });
  return handle;
}

void DataLoader::UnLoadAllGameMaps() {
  if (platform::AssetLoader* loader = Loader()) {
    runtime().StartDetached(UnLoadAllGameMapsTask(this, *loader));
  }
}

platform::ResumableTask<> DataLoader::UnLoadAllGameMapsTask(Ref<DataLoader> self,
                                                            platform::AssetLoader& loader) {
  GameManager* session = GameManager::instance();
  if (session == nullptr || session->environments.empty()) co_return;
  const std::vector<Ref<platform::GameObject>> walked = session->environments;
  bool status = false;
  for (const Ref<platform::GameObject>& map : walked) {
    status = loader.ReleaseInstance(map.get());
    platform::log::Info(std::string("Release Status ") + (status ? "True" : "False"));
    co_await platform::NextFrame();
    session = GameManager::instance();
    if (session == nullptr || !Unchanged(session->environments, walked)) {
      ReportChangedList("map");
      co_return;
    }
  }
  // Only the answer for the last map decides whether the list is cleared.
  if (status) session->environments.clear();
  if (self) self->events.onUnloadAllMaps.Invoke();
}

// --- player vehicles ----------------------------------------------------------

void DataLoader::LoadSelectedPlayerVehicle(int32_t vehicleID) {
  const PlayerVehiclesData* entry =
      dataManager ? FindPlayerVehicle(*dataManager, vehicleID) : nullptr;
  platform::AssetLoader* loader = Loader();
  if (entry == nullptr || loader == nullptr) return;
  loader->LoadAsset(entry->playerVehicle, AssetKind::Prefab);  // warms the asset only
}

void DataLoader::LoadAllPlayerVehicles() {
  platform::AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  Ref<DataLoader> self = this;
  loader->Initialize().Completed([self](const LoadHandle&) {
    if (self) self->LoadPlayerVehicles();
  });
}

void DataLoader::LoadPlayerVehicles() {
  platform::AssetLoader* loader = Loader();
  if (!dataManager || loader == nullptr) return;
  for (const PlayerVehiclesData& entry : dataManager->spawningData.playerVehicles) {
    loader->LoadAsset(entry.playerVehicle, AssetKind::Prefab);
  }
}

LoadHandle DataLoader::InstantiatePlayerVehicle(int32_t vehicleID,
                                                const platform::Transform& spawnPoint) {
  const PlayerVehiclesData* entry =
      dataManager ? FindPlayerVehicle(*dataManager, vehicleID) : nullptr;
  LoadHandle handle = Instantiate(entry != nullptr ? &entry->playerVehicle : nullptr,
                                  "player vehicle", vehicleID, &spawnPoint);
  if (!handle.IsValid()) return handle;
  Ref<DataLoader> self = this;
  handle.Completed(
      [self, name = entry->vehicleName, id = entry->vehicle_ID](const LoadHandle& done) {
        auto record = std::make_shared<PlayerVehicles>();
        record->vehicleName_ = name;
        record->id = id;
        record->playerVehicle_ = done.Object();
        if (GameManager* session = GameManager::instance()) {
          session->playerVehicles.push_back(record);
          session->selectedPlayerVehicle = record;
        }
        if (self) self->events.onSpawnPlayerVehicle.Invoke();
      });
  return handle;
}

void DataLoader::UnloadSelectedPlayerVehicle(int32_t vehicleID) {
  GameManager* session = GameManager::instance();
  platform::AssetLoader* loader = Loader();
  if (session == nullptr || loader == nullptr) return;
  auto& list = session->playerVehicles;
  auto it = std::find_if(list.begin(), list.end(),
                         [vehicleID](const auto& record) { return record->id == vehicleID; });
  if (it == list.end() || !loader->ReleaseInstance((*it)->playerVehicle_.get())) return;
  list.erase(it);
  events.onUnloadPlayerVehicle.Invoke();
}

platform::ResumableTask<> DataLoader::UnloadAllPlayerVehicels() {
  platform::AssetLoader* loader = Loader();
  if (loader == nullptr) co_return;
  co_await UnloadAllPlayersTask(*loader);
}

platform::ResumableTask<> DataLoader::UnloadAllPlayersTask(platform::AssetLoader& loader) {
  // The count is read again at every step, so the walk tolerates a list that changes.
  for (size_t i = 0;; ++i) {
    GameManager* session = GameManager::instance();
    if (session == nullptr || i >= session->playerVehicles.size()) break;
    if (platform::GameObject* vehicle = session->playerVehicles[i]->playerVehicle_.get()) {
      loader.ReleaseInstance(vehicle);
    }
    co_await platform::NextFrame();
  }
  // The selected vehicle's record stays, so its name and id survive the scene change.
  if (GameManager* session = GameManager::instance()) session->playerVehicles.clear();
}

// --- computer racers -----------------------------------------------------------

LoadHandle DataLoader::InstantiateAiRacingVehicle(int32_t vehicleID,
                                                  const platform::Transform& spawnPoint) {
  const AiRacingVehiclesData* entry =
      dataManager ? FindRacingVehicle(*dataManager, vehicleID) : nullptr;
  LoadHandle handle =
      Instantiate(entry != nullptr ? &entry->AI_Vehicle : nullptr, "racer", vehicleID, &spawnPoint);
  if (!handle.IsValid()) return handle;
  handle.Completed([name = entry->name, id = entry->vehicleID](const LoadHandle& done) {
    auto record = std::make_shared<AiRacingVehicles>();
    record->vehicleName = name;
    record->id = id;
    record->racingVehicle = done.Object();
    // Listed once the whole operation has finished: after every step attached to the
    // handle, which this step, attached last, follows.
    done.Completed([record](const LoadHandle&) {
      if (GameManager* session = GameManager::instance()) {
        session->racingVehicles.push_back(record);
      }
    });
  });
  return handle;
}

void DataLoader::UnloadSelectedRacingVehicle(int32_t vehicleID) {
  GameManager* session = GameManager::instance();
  platform::AssetLoader* loader = Loader();
  if (session == nullptr || loader == nullptr || session->racingVehicles.empty()) return;
  auto& list = session->racingVehicles;
  auto it = std::find_if(list.begin(), list.end(),
                         [vehicleID](const auto& record) { return record->id == vehicleID; });
  if (it == list.end() || !loader->ReleaseInstance((*it)->racingVehicle.get())) return;
  list.erase(it);
}

void DataLoader::UnloadAll_AiRacingVehicles() {
  if (platform::AssetLoader* loader = Loader()) {
    runtime().StartDetached(UnloadAllRacersTask(*loader));
  }
}

platform::ResumableTask<> DataLoader::UnloadAllRacersTask(platform::AssetLoader& loader) {
  GameManager* session = GameManager::instance();
  if (session == nullptr || session->racingVehicles.empty()) co_return;
  const std::vector<std::shared_ptr<AiRacingVehicles>> walked = session->racingVehicles;
  for (const auto& record : walked) {
    loader.ReleaseInstance(record->racingVehicle.get());
    co_await platform::NextFrame();
    session = GameManager::instance();
    if (session == nullptr || !Unchanged(session->racingVehicles, walked)) {
      ReportChangedList("racer");
      co_return;
    }
  }
  session->racingVehicles.clear();
}

// --- police vehicles -------------------------------------------------------------

LoadHandle DataLoader::instantiateAiPoliceVehicle(int32_t vehicleID,
                                                  const platform::Transform& spawnPoint) {
  const AiCopVehiclesData* entry = dataManager ? FindCopVehicle(*dataManager, vehicleID) : nullptr;
  LoadHandle handle = Instantiate(entry != nullptr ? &entry->AI_Vehicle : nullptr, "police vehicle",
                                  vehicleID, &spawnPoint);
  if (!handle.IsValid()) return handle;
  handle.Completed([name = entry->name, id = entry->vehicleID](const LoadHandle& done) {
    auto record = std::make_shared<AiCopVehicles>();
    record->vehicleName = name;
    record->id = id;
    record->copVehicle = done.Object();
    if (GameManager* session = GameManager::instance()) session->copVehicles.push_back(record);
    platform::GameObject* instance = done.Object();
    if (NPC_Status* status = instance ? instance->GetComponent<NPC_Status>() : nullptr) {
      status->NPC_data.NPC_Id = id;
    }
  });
  return handle;
}

void DataLoader::UnloadSelectedPoliceVehicle(platform::GameObject* vehicle) {
  platform::log::Info("Cop shoud Release");
  GameManager* session = GameManager::instance();
  platform::AssetLoader* loader = Loader();
  if (session == nullptr || loader == nullptr || session->copVehicles.empty()) return;
  auto& list = session->copVehicles;
  auto it = std::find_if(list.begin(), list.end(), [vehicle](const auto& record) {
    return vehicle != nullptr && record->copVehicle.get() == vehicle;
  });
  if (it == list.end() || !loader->ReleaseInstance(vehicle)) return;
  platform::log::Info("Cop shoud Release ____");
  list.erase(it);
}

void DataLoader::UnloadAllPoliceVehicles() {
  if (platform::AssetLoader* loader = Loader()) {
    runtime().StartDetached(UnloadAllPoliceTask(*loader));
  }
}

platform::ResumableTask<> DataLoader::UnloadAllPoliceTask(platform::AssetLoader& loader) {
  GameManager* session = GameManager::instance();
  if (session == nullptr || session->copVehicles.empty()) co_return;
  // All in the same frame, unlike the other kinds.
  for (const auto& record : session->copVehicles) loader.ReleaseInstance(record->copVehicle.get());
  co_await platform::NextFrame();
  if ((session = GameManager::instance()) != nullptr) session->copVehicles.clear();
}

// --- sky and rain ----------------------------------------------------------------

void DataLoader::LoadSkybox(int32_t skyboxID) {
  const SkyboxesData* entry = dataManager ? FindSkybox(*dataManager, skyboxID) : nullptr;
  platform::AssetLoader* loader = Loader();
  LoadHandle load;
  if (entry != nullptr && loader != nullptr)
    load = loader->LoadAsset(entry->skyMaterial, AssetKind::Material);
  runtime().StartDetached(LoadSkyboxTask(load));
}

platform::ResumableTask<> DataLoader::LoadSkyboxTask(LoadHandle load) {
  co_await load;
  if (platform::Runtime* runtime = platform::Runtime::CurrentOrNull()) {
    SetSkybox(*runtime, load.AssetAs<platform::Material>());
  }
}

LoadHandle DataLoader::LoadAndGetSkybox(int32_t skyboxID) {
  const SkyboxesData* entry = dataManager ? FindSkybox(*dataManager, skyboxID) : nullptr;
  platform::AssetLoader* loader = Loader();
  LoadHandle load;
  if (entry != nullptr && loader != nullptr)
    load = loader->LoadAsset(entry->skyMaterial, AssetKind::Material);
  // The sky stays empty until the load completes and the caller sets it.
  SetSkybox(runtime(), load.AssetAs<platform::Material>());
  return load;
}

LoadHandle DataLoader::LoadAndIntstantiateRain() {
  platform::AssetLoader* loader = Loader();
  if (!dataManager || loader == nullptr) return {};
  LoadHandle handle = loader->InstantiateAsync(dataManager->weather.rainParticles);
  handle.Completed([](const LoadHandle& done) {
    GameManager* session = GameManager::instance();
    if (session == nullptr || !session->selectedPlayerVehicle->playerVehicle_) return;
    Ref<platform::GameObject> rain = done.Object();
    // Attached once the whole operation has finished.
    done.Completed([rain](const LoadHandle&) {
      GameManager* current = GameManager::instance();
      platform::GameObject* vehicle =
          current ? current->selectedPlayerVehicle->playerVehicle_.get() : nullptr;
      if (!rain || vehicle == nullptr) return;
      rain->transform().SetParent(&vehicle->transform());
      rain->transform().SetLocalPosition(platform::Vec3(0.0f, 9.5f, 6.5f));
      platform::log::Info("Rain Transform");
    });
  });
  return handle;
}

// --- scene changes ----------------------------------------------------------------

void DataLoader::LoadScene_(const std::string& sceneName) {
  // Checked before anything is released: a change that cannot happen must
  // leave the running scene as it is.
  if (!runtime().scenes().IsRegistered(sceneName)) {
    platform::log::Error("Scene \"" + sceneName +
                         "\" is not registered; the scene stays and nothing is released");
    return;
  }
  if (sceneChange_ == sceneName) {
    platform::log::Info("The change to scene \"" + sceneName +
                        "\" is already under way; the request is ignored");
    return;
  }
  if (platform::AssetLoader* loader = Loader()) {
    sceneChange_ = sceneName;
    runtime().StartDetached(LoadAsyncScene(this, *loader, sceneName));
  }
}

platform::ResumableTask<> DataLoader::LoadAsyncScene(Ref<DataLoader> self,
                                                     platform::AssetLoader& loader,
                                                     std::string sceneName) {
  platform::Runtime::Current().StartDetached(UnloadAllData(self, loader));
  // Real time: the wait runs on while the game is paused.
  co_await platform::WaitRealSeconds(1.5f);
  LoadHandle load = loader.LoadSceneAsync(sceneName, 100);
  co_await load;
  loader.ActivateScene(load);
  // Under way until the scene shows. This loader normally goes with the old
  // scene; one that stays takes requests again once the change is over.
  const std::shared_ptr<platform::SceneLoadOperation> shown = load.SceneLoad();
  while (shown && !shown->isDone()) co_await platform::NextFrame();
  if (self) self->sceneChange_.clear();
}

platform::ResumableTask<> DataLoader::UnloadAllData(Ref<DataLoader> self,
                                                    platform::AssetLoader& loader) {
  platform::Runtime& runtime = platform::Runtime::Current();
  runtime.StartDetached(UnLoadAllGameMapsTask(self, loader));
  GameManager* session = GameManager::instance();
  if (session != nullptr && !session->racingVehicles.empty()) {
    runtime.StartDetached(UnloadAllRacersTask(loader));
  }
  if (session != nullptr && !session->copVehicles.empty()) {
    runtime.StartDetached(UnloadAllPoliceTask(loader));
  }
  co_await UnloadAllPlayersTask(loader);
}

}  // namespace game
