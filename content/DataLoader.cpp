#include "content/DataLoader.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CatalogueLookups.h"
#include "core/GameManager.h"
#include "missions/NPC_Status.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/tasks/Waits.h"

namespace game {

// Where a kind of content stands in the catalogue.
template <class Entry>
struct Catalogued {
  const char* name;  // in the line for a missing id
  const Entry* (*find)(const GameDataManager&, int32_t);
  platform::AssetRef Entry::*asset;
};

namespace {

using platform::AssetKind;
using platform::GameObject;
using platform::LoadHandle;
using platform::Ref;
using LoadStep = std::function<void(const LoadHandle&)>;

void SetSkybox(platform::Runtime& runtime, std::shared_ptr<platform::Material> material) {
  if (auto* settings = runtime.GetModule<platform::RenderSettings>()) {
    settings->skybox = std::move(material);
  }
}

// --- spawning ------------------------------------------------------------------------

constexpr Catalogued<GameMaps> kMaps{"map", &FindMap, &GameMaps::map};
constexpr Catalogued<PlayerVehiclesData> kPlayerVehicles{"player vehicle", &FindPlayerVehicle,
                                                         &PlayerVehiclesData::playerVehicle};
constexpr Catalogued<AiRacingVehiclesData> kRacers{"racer", &FindRacingVehicle,
                                                   &AiRacingVehiclesData::AI_Vehicle};
constexpr Catalogued<AiCopVehiclesData> kPoliceVehicles{"police vehicle", &FindCopVehicle,
                                                        &AiCopVehiclesData::AI_Vehicle};

// The loader's own completion step for a new instance of each kind: it lists
// the instance in the session.

LoadStep Listing(Ref<DataLoader> self, const GameMaps&) {
  return [self](const LoadHandle& done) {
    if (self) self->events.onSpawnGameMap.Invoke();
    if (GameManager* session = GameManager::instance()) {
      session->environments.emplace_back(done.Object());
    }
  };
}

LoadStep Listing(Ref<DataLoader> self, const PlayerVehiclesData& entry) {
  auto record = std::make_shared<PlayerVehicles>();
  record->vehicleName_ = entry.vehicleName;
  record->id = entry.vehicle_ID;
  return [self, record](const LoadHandle& done) {
    record->playerVehicle_ = done.Object();
    if (GameManager* session = GameManager::instance()) {
      session->playerVehicles.push_back(record);
      session->selectedPlayerVehicle = record;
    }
    if (self) self->events.onSpawnPlayerVehicle.Invoke();
  };
}

// A computer vehicle's record: the catalogue entry's name and id.
template <class Record, class Entry>
std::shared_ptr<Record> NewRecord(const Entry& entry) {
  auto record = std::make_shared<Record>();
  record->vehicleName = entry.name;
  record->id = entry.vehicleID;
  return record;
}

LoadStep Listing(Ref<DataLoader>, const AiRacingVehiclesData& entry) {
  return [record = NewRecord<AiRacingVehicles>(entry)](const LoadHandle& done) {
    record->racingVehicle = done.Object();
    // Listed once the whole operation has finished: after every step attached to the
    // handle, which this step, attached last, follows.
    done.Completed([record](const LoadHandle&) {
      if (GameManager* session = GameManager::instance()) session->racingVehicles.push_back(record);
    });
  };
}

LoadStep Listing(Ref<DataLoader>, const AiCopVehiclesData& entry) {
  return [record = NewRecord<AiCopVehicles>(entry)](const LoadHandle& done) {
    record->copVehicle = done.Object();
    if (GameManager* session = GameManager::instance()) session->copVehicles.push_back(record);
    GameObject* instance = done.Object();
    if (NPC_Status* status = instance ? instance->GetComponent<NPC_Status>() : nullptr) {
      status->NPC_data.NPC_Id = record->id;
    }
  };
}

// The kind's listing step, unless the instance arrives while the loader's
// scene is being left: it is released at once then, so no release walk under
// way finds its list changed and no record of it outlives the scene.
LoadStep UnlessLeaving(Ref<DataLoader> self, std::string what, LoadStep listing) {
  return [self, what = std::move(what), listing = std::move(listing)](const LoadHandle& done) {
    if (!self || !self->LeavingScene()) {
      listing(done);
      return;
    }
    if (auto* loader = self->runtime().GetModule<platform::AssetLoader>()) {
      loader->ReleaseInstance(done.Object());
    }
    platform::log::Info("The " + what + " arrived as its scene was being left; it is released");
  };
}

// --- releasing -----------------------------------------------------------------------

// The instance a session record stands for.
GameObject* InstanceOf(const Ref<GameObject>& map) {
  return map.get();
}
GameObject* InstanceOf(const std::shared_ptr<PlayerVehicles>& record) {
  return record->playerVehicle_.get();
}
GameObject* InstanceOf(const std::shared_ptr<AiRacingVehicles>& record) {
  return record->racingVehicle.get();
}
GameObject* InstanceOf(const std::shared_ptr<AiCopVehicles>& record) {
  return record->copVehicle.get();
}

auto WithId(int32_t id) {
  return [id](const auto& record) { return record->id == id; };
}

// Releases the instance of the first record in the session list that `match`
// picks and removes the record. False, changing nothing, when no record
// matches or the release answers false.
template <class Record, class Match>
bool ReleaseFirst(platform::AssetLoader* loader, std::vector<Record> GameManager::*list,
                  Match match) {
  GameManager* session = GameManager::instance();
  if (session == nullptr || loader == nullptr) return false;
  std::vector<Record>& records = session->*list;
  auto it = std::find_if(records.begin(), records.end(), match);
  if (it == records.end() || !loader->ReleaseInstance(InstanceOf(*it))) return false;
  records.erase(it);
  return true;
}

// How a release walk goes over its session list.
enum class Pace {
  // One release a frame over the list as it stood when the walk began.
  // Nothing may change the list meanwhile: if something does, the walk stops
  // with an error line and releases nothing more.
  AsItStood,
  // One release a frame by index, the count read again at every step, so the
  // walk tolerates a list that changes.
  ByIndex,
  // Every release in the same frame, then one frame's wait.
  AllInOneFrame,
};

struct WalkEnd {
  bool finished = false;      // false: the list was empty, or changed under the walk
  bool lastReleased = false;  // the answer of the last release
};

template <class Record>
platform::ResumableTask<WalkEnd> ReleaseWalk(platform::AssetLoader& loader,
                                             std::vector<Record> GameManager::*list, Pace pace,
                                             const char* listName,
                                             std::function<void(bool)> answered = {}) {
  GameManager* session = GameManager::instance();
  if (session == nullptr || (session->*list).empty()) co_return WalkEnd{};
  const std::vector<Record> walked = session->*list;
  WalkEnd end{true, false};
  for (size_t i = 0;; ++i) {
    const std::vector<Record>& records = pace == Pace::ByIndex ? session->*list : walked;
    if (i >= records.size()) break;
    end.lastReleased = loader.ReleaseInstance(InstanceOf(records[i]));
    if (answered) answered(end.lastReleased);
    if (pace == Pace::AllInOneFrame) continue;
    co_await platform::NextFrame();
    session = GameManager::instance();
    if (session == nullptr) co_return WalkEnd{};
    if (pace == Pace::AsItStood && session->*list != walked) {
      platform::log::Error(std::string("The ") + listName +
                           " list changed while its release walk ran; the walk stops there");
      co_return WalkEnd{};
    }
  }
  if (pace == Pace::AllInOneFrame) co_await platform::NextFrame();
  co_return end;
}

// Releases every instance of a vehicle kind at its pace, then clears its list
// unless the walk stopped.
template <class Record>
platform::ResumableTask<> ReleaseAllAndClear(platform::AssetLoader& loader,
                                             std::vector<Record> GameManager::*list, Pace pace,
                                             const char* listName) {
  const WalkEnd end = co_await ReleaseWalk(loader, list, pace, listName);
  GameManager* session = GameManager::instance();
  if (end.finished && session != nullptr) (session->*list).clear();
}

// The selected vehicle's record stays, so its name and id survive the scene change.
platform::ResumableTask<> ReleaseAllPlayerVehicles(platform::AssetLoader& loader) {
  return ReleaseAllAndClear(loader, &GameManager::playerVehicles, Pace::ByIndex, "player vehicle");
}

platform::ResumableTask<> ReleaseAllRacers(platform::AssetLoader& loader) {
  return ReleaseAllAndClear(loader, &GameManager::racingVehicles, Pace::AsItStood, "racer");
}

platform::ResumableTask<> ReleaseAllPoliceVehicles(platform::AssetLoader& loader) {
  return ReleaseAllAndClear(loader, &GameManager::copVehicles, Pace::AllInOneFrame,
                            "police vehicle");
}

platform::ResumableTask<> ReleaseAllMaps(Ref<DataLoader> self, platform::AssetLoader& loader) {
  const WalkEnd end = co_await ReleaseWalk(
      loader, &GameManager::environments, Pace::AsItStood, "map", [](bool released) {
        platform::log::Info(std::string("Release Status ") + (released ? "True" : "False"));
      });
  if (!end.finished) co_return;
  // Only the answer for the last map decides whether the list is cleared.
  GameManager* session = GameManager::instance();
  if (end.lastReleased && session != nullptr) session->environments.clear();
  if (self) self->events.onUnloadAllMaps.Invoke();
}

// The line for a scene change asked for while the change to `underWay` goes on.
std::string Refusal(const std::string& underWay, const std::string& asked) {
  const std::string line = "The change to scene \"" + underWay + "\" is already under way; ";
  if (asked == underWay) return line + "the request is ignored";
  return line + "the request for scene \"" + asked + "\" is refused";
}

// A detached task that finished, or ended with an error.
bool Over(const std::shared_ptr<platform::RootState>& task) {
  return task == nullptr || task->done || task->cancelled;
}

}  // namespace

Ref<DataLoader> DataLoader::instance_;

void DataLoader::OnCreated() {
  instance_ = this;
  ContentRequests::Provide(*this);
  WeatherContent::Provide(*this);
}

void DataLoader::OnDestroyed() {
  if (instance_ == this) instance_.reset();
  ContentRequests::Withdraw(*this);
  WeatherContent::Withdraw(*this);
}

platform::AssetLoader* DataLoader::Loader() const {
  auto* loader = runtime().GetModule<platform::AssetLoader>();
  if (loader == nullptr) platform::log::Error("The content loader needs the asset loader");
  return loader;
}

template <class Entry>
LoadHandle DataLoader::Spawn(const Catalogued<Entry>& kind, int32_t id,
                             const platform::Transform* spawnPoint) {
  const std::string what = std::string(kind.name) + " " + std::to_string(id);
  if (LeavingScene()) {
    platform::log::Info("The " + what + " is not spawned: its scene is being left");
    return {};
  }
  const Entry* entry = dataManager ? kind.find(*dataManager, id) : nullptr;
  if (entry == nullptr) {
    platform::log::Error(std::string("No ") + kind.name + " has id " + std::to_string(id));
    return {};
  }
  platform::AssetLoader* loader = Loader();
  if (loader == nullptr) return {};
  const platform::AssetRef& asset = entry->*kind.asset;
  LoadHandle handle =
      spawnPoint != nullptr
          ? loader->InstantiateAsync(asset, spawnPoint->position(), spawnPoint->rotation())
          : loader->InstantiateAsync(asset, platform::kVec3Zero, platform::kQuatIdentity);
  if (handle.IsValid()) handle.Completed(UnlessLeaving(this, what, Listing(this, *entry)));
  return handle;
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
  events.onStartLoadGameMap.Invoke();
  platform::log::Info("Maps Instantiate call");
  return Spawn(kMaps, mapID, nullptr);
}

LoadHandle DataLoader::InstantiateGameMap(int32_t mapID, const platform::Transform& spawnPoint) {
  events.onStartLoadGameMap.Invoke();
  platform::log::Info("Maps Instantiate call2");
  return Spawn(kMaps, mapID, &spawnPoint);
}

void DataLoader::UnLoadAllGameMaps() {
  if (platform::AssetLoader* loader = Loader()) {
    runtime().StartDetached(ReleaseAllMaps(this, *loader));
  }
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
  return Spawn(kPlayerVehicles, vehicleID, &spawnPoint);
}

void DataLoader::UnloadSelectedPlayerVehicle(int32_t vehicleID) {
  if (ReleaseFirst(Loader(), &GameManager::playerVehicles, WithId(vehicleID))) {
    events.onUnloadPlayerVehicle.Invoke();
  }
}

platform::ResumableTask<> DataLoader::UnloadAllPlayerVehicels() {
  platform::AssetLoader* loader = Loader();
  if (loader == nullptr) co_return;
  co_await ReleaseAllPlayerVehicles(*loader);
}

// --- computer racers -----------------------------------------------------------

LoadHandle DataLoader::InstantiateAiRacingVehicle(int32_t vehicleID,
                                                  const platform::Transform& spawnPoint) {
  return Spawn(kRacers, vehicleID, &spawnPoint);
}

void DataLoader::UnloadSelectedRacingVehicle(int32_t vehicleID) {
  ReleaseFirst(Loader(), &GameManager::racingVehicles, WithId(vehicleID));
}

void DataLoader::UnloadAll_AiRacingVehicles() {
  if (platform::AssetLoader* loader = Loader()) runtime().StartDetached(ReleaseAllRacers(*loader));
}

// --- police vehicles -------------------------------------------------------------

LoadHandle DataLoader::instantiateAiPoliceVehicle(int32_t vehicleID,
                                                  const platform::Transform& spawnPoint) {
  return Spawn(kPoliceVehicles, vehicleID, &spawnPoint);
}

void DataLoader::UnloadSelectedPoliceVehicle(GameObject* vehicle) {
  platform::log::Info("Cop shoud Release");
  const auto isVehicle = [vehicle](const std::shared_ptr<AiCopVehicles>& record) {
    return vehicle != nullptr && InstanceOf(record) == vehicle;
  };
  if (ReleaseFirst(Loader(), &GameManager::copVehicles, isVehicle)) {
    platform::log::Info("Cop shoud Release ____");
  }
}

void DataLoader::UnloadAllPoliceVehicles() {
  if (platform::AssetLoader* loader = Loader()) {
    runtime().StartDetached(ReleaseAllPoliceVehicles(*loader));
  }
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
  // The first request wins until its scene shows: a second change would walk
  // the same lists again and load a scene after the one under way.
  if (LeavingScene()) {
    platform::log::Info(Refusal(sceneChange_, sceneName));
    return;
  }
  // Checked before anything is released: a change that cannot happen must
  // leave the running scene as it is.
  if (!runtime().scenes().IsRegistered(sceneName)) {
    platform::log::Error("Scene \"" + sceneName +
                         "\" is not registered; the scene stays and nothing is released");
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
  const std::shared_ptr<platform::RootState> unloading =
      platform::Runtime::Current().StartDetached(UnloadAllData(self, loader));
  // Real time: the wait runs on while the game is paused.
  co_await platform::WaitRealSeconds(1.5f);
  // The next scene lists its own content: a walk still going would find its
  // list changed, or, walking by index, release what the next scene spawned.
  while (!Over(unloading)) co_await platform::NextFrame();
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
  std::vector<std::shared_ptr<platform::RootState>> walks{
      runtime.StartDetached(ReleaseAllMaps(self, loader))};
  GameManager* session = GameManager::instance();
  if (session != nullptr && !session->racingVehicles.empty()) {
    walks.push_back(runtime.StartDetached(ReleaseAllRacers(loader)));
  }
  if (session != nullptr && !session->copVehicles.empty()) {
    walks.push_back(runtime.StartDetached(ReleaseAllPoliceVehicles(loader)));
  }
  co_await ReleaseAllPlayerVehicles(loader);
  while (!std::all_of(walks.begin(), walks.end(), Over)) co_await platform::NextFrame();
}

}  // namespace game
