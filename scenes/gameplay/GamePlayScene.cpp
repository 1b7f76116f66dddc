/*
 * Builds the whole gameplay scene in code and wires its systems together. Most systems sit on
 * objects of their own, and their pointers travel in a Systems struct from the builders to the
 * Bind functions, which join them by adding listeners to each other's events. The missions and the
 * overlay come early, because the free-driving offers, the cameras and the bindings hold
 * references into them. The content catalogue is handed to the loader and read back from there.
 * Registration stores a callback that builds the scene afresh on each load.
 */
#include "scenes/gameplay/GamePlayScene.h"

#include <memory>
#include <string>
#include <vector>

#include "ads/GlobleEvents.h"
#include "content/DataLoader.h"
#include "content/DataSpawner.h"
#include "core/GameManager.h"
#include "missions/CheckpointRun.h"
#include "missions/MissionsManager.h"
#include "missions/MissionsManagerAssistant.h"
#include "missions/SlowmoController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleSceneManager.h"
#include "scenes/Catalogue.h"
#include "scenes/SceneSounds.h"
#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/gameplay/GamePlayOverlay.h"
#include "scenes/gameplay/GamePlayParts.h"
#include "scenes/gameplay/LaneCourse.h"
#include "scenes/gameplay/RoadObjects.h"
#include "scenes/gameplay/SceneCalls.h"
#include "scenes/sounds/CountdownBeeps.h"
#include "ui/UiManager.h"
#include "world/CustomEventOnTrigger.h"
#include "world/CustomEventsAndProperties.h"
#include "world/CustomTimer.h"
#include "world/DayNightCycle.h"
#include "world/WetRoads.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Runtime;
using platform::Transform;
using platform::Vec3;
using scene::Call;
using scene::Crossing;
using scene::GamePlayOverlay;
using scene::SetActive;

constexpr float kFreeDrivingNoticeSeconds = 6.0f;
// Given both to the light and to the day and night cycle, so the two start from the same
// brightness.
constexpr float kStartingLight = 1.0f;

// Free driving starts on the middle north-south road, heading north.
const scene::LanePoint kOpenWorldStart = scene::OnRoad({2, 2}, {2, 3}, 30.0f);

// Roads where free driving offers a mission; driving through shows it.
struct MissionOffer {
  // Must match the missionID of a mission that BuildMissions returns; an offer without a match is
  // logged and left out.
  int32_t missionID;
  Crossing from;
  Crossing to;
  float along;
};
// Mission 20 lies straight ahead of the player: the start is on the road from {2, 2} to {2, 3},
// and this offer is on the next one, from {2, 3} to {2, 4}.
const MissionOffer kMissionOffers[] = {
    {20, {2, 3}, {2, 4}, 37.0f},
    {30, {3, 2}, {3, 1}, 37.0f},
    {40, {1, 2}, {1, 1}, 37.0f},
};

// Pointers to the components made during one build, gathered so the Bind functions take a single
// argument. It owns nothing and ends with the build; the listeners refer to the components
// themselves, not to this struct.
struct Systems {
  DataLoader* loader = nullptr;
  DataSpawner* spawner = nullptr;
  MissionsManagerAssistant* assistant = nullptr;
  GlobleEvents* globalEvents = nullptr;
  CustomTimer* timer = nullptr;
};

// Puts one component on a new object without a parent. The result is a reference to the component,
// which callers keep as a pointer in Systems or ignore when nothing else needs it.
template <class T>
T& AddSystem(Runtime& runtime, const char* name) {
  return runtime.CreateObject(name).AddComponent<T>();
}

// The camera that renders play: the chase camera and the speed blur on the
// same object, as the player vehicle's status expects of the vehicles' main camera.
GameObject& BuildMainCamera(Runtime& runtime) {
  // The offset of 2.2 up and 5.5 back is along the world's axes, not turned by the start's yaw. It
  // lands behind the car because the start heads north; a start with another heading needs the
  // offset turned too.
  GameObject& object = runtime.CreateObject("Main Camera");
  object.SetTag("MainCamera");
  // Where the chase camera will sit behind the car (see GamePlayCameras).
  object.transform().SetPositionAndRotation(kOpenWorldStart.position + Vec3(0.0f, 2.2f, -5.5f),
                                            platform::Euler(10.0f, kOpenWorldStart.yaw(), 0.0f));
  object.AddComponent<platform::Camera>();
  auto& blur = object.AddComponent<platform::BlurEffect>();
  blur.blurSize = 0.2f;
  blur.SetEnabled(false);  // speed effects switch it on
  object.AddComponent<platform::AudioListener>();
  object.AddComponent<platform::VehicleCamera>();
  // Without the module the scene is still built, and this camera is returned as usual; it is just
  // not registered with the vehicles.
  if (auto* vehicles = runtime.GetModule<platform::VehicleSceneManager>()) {
    vehicles->activeMainCamera = &object;
  } else {
    platform::log::Error(
        "The gameplay scene found no vehicle scene manager; its camera is not the vehicles' main "
        "camera");
  }
  return object;
}

// A directional light shines the same way everywhere, so its angles matter and no position is set.
platform::Light& BuildSun(Runtime& runtime) {
  GameObject& sun = runtime.CreateObject("Sun");
  sun.transform().SetEulerAngles(Vec3(50.0f, -30.0f, 0.0f));
  auto& light = sun.AddComponent<platform::Light>();
  light.type = platform::Light::Type::Directional;
  light.intensity = kStartingLight;
  return light;
}

// The day's sky until the day and night cycle sets the catalogue's.
void SetDaySky(Runtime& runtime) {
  auto* settings = runtime.GetModule<platform::RenderSettings>();
  if (settings == nullptr) return;  // nothing is drawn without them
  settings->skybox = MakeDaySky();
}

// Play starts in the day's light, falling: dusk and the rain come after 70 s.
DayNightCycle& BuildDayAndNight(Runtime& runtime, platform::Light& sun,
                                const GameDataManager* catalogue) {
  GameObject& object = runtime.CreateObject("DayNightCycle");
  auto& cycle = object.AddComponent<DayNightCycle>();
  cycle.sun = &sun;
  cycle.sunTransform = &sun.gameObject();
  cycle.sunLightIntensity = kStartingLight;
  auto& wet = object.AddComponent<WetRoads>();
  wet.weather = &cycle;
  if (catalogue != nullptr) {
    // This replaces the whole list, so it has to happen before BuildGamePlayScene appends the
    // props' materials; assigned later, it would drop them.
    cycle.objectsMaterials = catalogue->daylight.tintedMaterials;
    wet.roadMaterials = catalogue->daylight.roadMaterials;
  }
  return cycle;
}

// The town's ambience under the music, and a click on every button of the overlay.
void BuildSounds(Runtime& runtime, const GamePlayOverlay& overlay,
                 const GameDataManager* catalogue) {
  // The clips come from the catalogue, so without one there is neither ambience nor a click.
  if (catalogue == nullptr) return;
  std::vector<std::shared_ptr<platform::AudioClip>> ambience;
  // A missing clip leaves the list empty rather than putting a null entry in it.
  if (catalogue->audioClipsData.townAmbience)
    ambience.push_back(catalogue->audioClipsData.townAmbience);
  scene::AddBackgroundSounds(runtime, *catalogue, std::move(ambience));
  scene::AddClickSounds(overlay.ui->gameObject(), *catalogue);
}

// Returns the first mission with this id, so a duplicate further on is never found, or null when
// there is none, which the caller has to check.
MissionsManager* FindMission(const std::vector<MissionsManager*>& missions, int32_t id) {
  for (MissionsManager* mission : missions) {
    if (mission->missionID == id) return mission;
  }
  return nullptr;
}

// Free driving: the mission offers on the roads and the notice that points
// them out, which goes after a few seconds. The whole group goes when a
// mission starts, taking the notice with it at once.
GameObject& BuildOpenWorld(Runtime& runtime, const std::vector<MissionsManager*>& missions,
                           const GamePlayOverlay& overlay) {
  GameObject& group = runtime.CreateObject("OpenWorld");
  auto& notice = group.AddComponent<CustomEventsAndProperties>();
  notice.onEnableCallEvent = true;
  // This is what takes the notice away early: with a delay of 6 s, a mission started after 2 s
  // switches the group off and the notice goes then, not 4 s later.
  notice.onDisableCallEvent = true;
  callingCustomEvents hide;
  hide.name = "HideFreeDrivingNotice";
  hide.eventCallingDelay = kFreeDrivingNoticeSeconds;
  hide.callEvent.AddListener(SetActive(*overlay.freeDrivingNotice, false));
  notice.customEvent.push_back(std::move(hide));

  for (const MissionOffer& offer : kMissionOffers) {
    MissionsManager* mission = FindMission(missions, offer.missionID);
    // One unknown id costs only its own offer; the loop goes on with the rest.
    if (mission == nullptr) {
      platform::log::Error("No mission " + std::to_string(offer.missionID) +
                           " to offer in free driving");
      continue;
    }
    // The volume hangs under the group, so switching the group off takes the offers off the roads
    // as well.
    GameObject& volume = scene::AddVolumeAcrossRoad(
        runtime, group.transform(), "MissionTrigger " + std::to_string(offer.missionID),
        scene::OnRoad(offer.from, offer.to, offer.along), "Untagged");
    // Entering calls the mission's AssignMissionID before showing the panel. The panel and its
    // start button are shared by all offers and the button passes no mission on, so the choice has
    // to be made here. Leaving the volume hides the panel again.
    auto& trigger = volume.AddComponent<CustomEventOnTrigger>();
    trigger.customEventOnTrigger.AddListener(Call(*mission, &MissionsManager::AssignMissionID));
    trigger.customEventOnTrigger.AddListener(SetActive(*overlay.missionPanel, true));
    trigger.onExitTrigger.AddListener(SetActive(*overlay.missionPanel, false));
  }
  return group;
}

// The listeners hold references to the overlay's UiManager, so the spawner and the overlay must
// both be built before this is called.
void BindSpawning(const Systems& s, UiManager& ui) {
  s.spawner->events.onSpawnGameMap.AddListener(Call(ui, &UiManager::CallFirebaseEventOnPlayGame));
  s.spawner->events.onSpawnAllRacingVehicles.AddListener(
      Call(ui, &UiManager::UpdateTotalPlayersInRace));
  s.spawner->events.onSpawnAllCopVehicles.AddListener(Call(ui, &UiManager::UpDateTotalCopCars));
}

// When a mission starts: the others and free driving go, and the pause
// panel restarts the mission. When a race's finish slow motion is over, the
// ranking stops and the result shows.
void BindGlobalEvents(const Systems& s, const GamePlayOverlay& overlay, GameObject& openWorld) {
  // A reference, so the listeners are added to the component's own events and not to a copy.
  GlobleEventsData& global = s.globalEvents->globleEventsData;
  global.onMisisonStart.AddListener(
      Call(*s.assistant, &MissionsManagerAssistant::InactiveAllMissions));
  // Disabling this group also fires its own disable event, which hides the free-driving notice.
  global.onMisisonStart.AddListener(SetActive(openWorld, false));
  global.onMisisonStart.AddListener(SetActive(*overlay.missionPanel, false));
  // The two restart buttons are swapped together, so the pause panel shows one of them at a time.
  global.onMisisonStart.AddListener(SetActive(*overlay.restartFreeDrivingButton, false));
  global.onMisisonStart.AddListener(SetActive(*overlay.restartMissionButton, true));
  global.onCompleteRaceMissions.AddListener(Call(*overlay.ui, &UiManager::ActiveRaceResultPanel));
  // The session and its mission are looked up when the event fires, not captured now, since the
  // selected mission may be unset or different by then. With neither present, nothing happens.
  global.onCompleteRaceMissions.AddListener([] {
    GameManager* session = GameManager::instance();
    if (session != nullptr && session->selectedMission_) {
      session->selectedMission_->FinishCalculeteRacePositions();
    }
  });
}

// The mission clock running out is the running checkpoint run's time up.
void BindCheckpointRuns(CustomTimer& timer) {
  // Bound as a plain function with no object, so the listener stays the same whichever run is
  // under way.
  timer.onFinishTime.AddListener(&CheckpointRun::TimeIsUp);
}

// The mission panel starts the mission it shows: the scene reloads with it.
void BindMissionPanel(const Systems& s, const GamePlayOverlay& overlay) {
  platform::SceneEvent<>& start = overlay.startMissionButton->onClick;
  start.AddListener(SetActive(*overlay.missionPanel, false));
  // Added ahead of StartMission, so the loading panel is up before the scene reloads. The panel is
  // tested at the click, and the mission still starts if none is set.
  start.AddListener(Call(*overlay.ui, [](UiManager& ui) {
    if (ui.dataLoadingPanel) ui.dataLoadingPanel->SetActive(true);
  }));
  start.AddListener(Call(*s.assistant, &MissionsManagerAssistant::StartMission));
}

}  // namespace

// The order of the steps matters: each builder takes references or pointers to what earlier ones
// made, and the bindings come last, when both ends of every connection exist.
void BuildGamePlayScene(Runtime& runtime, std::shared_ptr<GameDataManager> catalogue) {
  // A null catalogue is reported but does not stop the build; the helpers below that read it test
  // for null themselves.
  if (!catalogue) {
    platform::log::Error("The gameplay scene has no content catalogue; nothing will spawn");
  }
  Systems s;
  s.loader = &AddSystem<DataLoader>(runtime, "DataLoader");
  // After this move the parameter is empty, so the later steps fetch the catalogue through the
  // loader.
  s.loader->dataManager = std::move(catalogue);
  const std::vector<MissionsManager*> missions = scene::BuildMissions(runtime);
  s.spawner = &AddSystem<DataSpawner>(runtime, "DataSpawner");
  for (MissionsManager* mission : missions) s.spawner->allMissionsObjets.push_back(mission);
  s.assistant = &AddSystem<MissionsManagerAssistant>(runtime, "MissionsManagerAssistant");
  // The spawn point shares kOpenWorldStart with the main camera's first position, so moving the
  // start moves both.
  s.assistant->playerOpenWorldSpawnpoint =
      &scene::AddPoint(runtime, s.assistant->transform(), "OpenWorldSpawnpoint", kOpenWorldStart);
  AddSystem<SlowmoController>(runtime, "SlowmoController");
  s.globalEvents = &AddSystem<GlobleEvents>(runtime, "GlobleEvents");

  const GamePlayOverlay overlay = scene::BuildOverlay(runtime);
  s.timer = &AddSystem<CustomTimer>(runtime, "CustomTimer");
  s.timer->timerText = overlay.timerText;
  AddSystem<CountdownBeeps>(runtime, "CountdownBeeps");
  GameObject& mainCamera = BuildMainCamera(runtime);
  DayNightCycle& dayNight =
      BuildDayAndNight(runtime, BuildSun(runtime), s.loader->dataManager.get());
  SetDaySky(runtime);
  GameObject& openWorld = BuildOpenWorld(runtime, missions, overlay);
  scene::BuildCameras(runtime, mainCamera, overlay);
  scene::BuildStreetFurniture(runtime);
  scene::BuildTraffic(runtime);
  // Appended to the catalogue's tinted materials, so the cycle treats the props like the town.
  // With no catalogue the props' materials are still added.
  for (auto& material : scene::BuildProps(runtime)) dayNight.objectsMaterials.push_back(material);
  scene::BuildSelfDrivingCars(runtime, overlay);
  BuildSounds(runtime, overlay, s.loader->dataManager.get());

  BindSpawning(s, *overlay.ui);
  BindGlobalEvents(s, overlay, openWorld);
  BindCheckpointRuns(*s.timer);
  BindMissionPanel(s, overlay);
}

void RegisterGamePlayScene(platform::SceneManager& scenes,
                           std::shared_ptr<GameDataManager> catalogue) {
  // The callback holds its own shared pointer, which keeps the catalogue alive between loads. Each
  // build receives a copy of that pointer, so moving it into the loader leaves the stored one
  // intact for the next reload.
  scenes.Register(
      kGamePlaySceneName, kGamePlayBuildIndex,
      [catalogue](Runtime& runtime, platform::Scene&) { BuildGamePlayScene(runtime, catalogue); });
}

}  // namespace game
