#include "scenes/Catalogue.h"

#include "platform/assets/AssetLoader.h"
#include "platform/core/Runtime.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/maps/Maps.h"
#include "scenes/vehicles/CarBuilder.h"
#include "scenes/vehicles/PlayerVehicles.h"
#include "scenes/vehicles/PoliceVehicles.h"
#include "scenes/vehicles/RacerVehicles.h"
#include "world/RainAssistant.h"

namespace game {
namespace {

using platform::AssetKind;
using platform::AssetRef;
using platform::Runtime;

// A gradient from the zenith's blue down to a haze at the horizon and the ground's grey.
constexpr platform::Color kDaySkyZenith{0.32f, 0.55f, 0.9f, 1.0f};
constexpr platform::Color kDaySkyGround{0.36f, 0.35f, 0.33f, 1.0f};
constexpr float kDaySkyExposure = 1.15f;

void AddMaps(platform::AssetLoader& loader, GameDataManager& catalogue) {
  const MapMaterials materials = MakeMapMaterials();
  loader.RegisterPrefab("maps/garage", [materials](Runtime& rt) -> platform::GameObject& {
    return BuildGarageMap(rt, materials);
  });
  loader.RegisterPrefab("maps/town", [materials](Runtime& rt) -> platform::GameObject& {
    return BuildTownMap(rt, materials);
  });
  catalogue.spawningData.environments = {{"Garage", 0, AssetRef("maps/garage")},
                                         {"Town", 1, AssetRef("maps/town")}};
  catalogue.daylight = {{materials.asphalt, materials.sidewalk, materials.building},
                        {materials.asphalt}};
}

using VehicleBuilder = platform::GameObject& (*)(Runtime&, const VehicleMaterials&);

struct VehicleEntry {
  const char* key;
  const CarSpec& spec;
  VehicleBuilder build;
};

// Registers the vehicle's template with its own materials and returns them.
VehicleMaterials RegisterVehicle(platform::AssetLoader& loader, const VehicleEntry& entry) {
  VehicleMaterials materials = MakeVehicleMaterials(entry.spec);
  loader.RegisterPrefab(entry.key,
                        [build = entry.build, materials](Runtime& rt) -> platform::GameObject& {
                          return build(rt, materials);
                        });
  return materials;
}

// Racers and police vehicles share their entry's shape; ids follow the list.
template <class Entry, size_t N>
void AddComputerDriven(platform::AssetLoader& loader, const VehicleEntry (&vehicles)[N],
                       std::vector<Entry>& list) {
  int32_t id = 0;
  for (const VehicleEntry& vehicle : vehicles) {
    RegisterVehicle(loader, vehicle);
    Entry entry;
    entry.name = vehicle.spec.name;
    entry.vehicleID = id++;
    entry.AI_Vehicle = AssetRef(vehicle.key);
    list.push_back(entry);
  }
}

// Ids follow the list order: the garage shows player vehicles in this order.
void AddVehicles(platform::AssetLoader& loader, GameDataManager& catalogue) {
  const VehicleEntry players[] = {
      {"vehicles/hatchback", kHatchback, &BuildHatchback},
      {"vehicles/sports-coupe", kSportsCoupe, &BuildSportsCoupe},
      {"vehicles/muscle-car", kMuscleCar, &BuildMuscleCar},
      {"vehicles/pickup", kPickup, &BuildPickup},
  };
  int32_t id = 0;
  for (const VehicleEntry& entry : players) {
    VehicleMaterials materials = RegisterVehicle(loader, entry);
    catalogue.spawningData.playerVehicles.push_back(
        {entry.spec.name, id++, AssetRef(entry.key), std::move(materials)});
  }
  const VehicleEntry racers[] = {
      {"racers/street", kStreetRacer, &BuildStreetRacer},
      {"racers/rally", kRallyRacer, &BuildRallyRacer},
      {"racers/tuner", kTunerRacer, &BuildTunerRacer},
  };
  AddComputerDriven(loader, racers, catalogue.spawningData.AI_RacingVehicles);
  const VehicleEntry police[] = {
      {"police/cruiser", kPoliceCruiser, &BuildPoliceCruiser},
      {"police/interceptor", kPoliceInterceptor, &BuildPoliceInterceptor},
  };
  AddComputerDriven(loader, police, catalogue.spawningData.AI_CopVehicles);
}

// Rain falls in a box round the camera's car; the loader puts it above the
// player vehicle.
void AddWeather(platform::AssetLoader& loader, GameDataManager& catalogue) {
  platform::Prefab& rain =
      loader.RegisterPrefab("effects/rain", [](Runtime& rt) -> platform::GameObject& {
        platform::GameObject& root = rt.CreateObject("Rain");
        auto& effect = root.AddComponent<platform::ParticleEffect>();
        effect.emissionRate = 4000.0f;
        effect.lifetime = 1.2f;
        effect.areaSize = platform::Vec3(40.0f, 1.0f, 40.0f);
        effect.velocity = platform::Vec3(0.0f, -12.0f, 0.0f);
        effect.color = platform::Color{0.75f, 0.8f, 0.9f, 0.6f};
        root.AddComponent<RainAssistant>();
        return root;
      });
  rain.position = platform::Vec3(0.0f, 20.0f, 0.0f);
  catalogue.weather.rainParticles = AssetRef("effects/rain");
}

void AddSkies(platform::AssetLoader& loader, GameDataManager& catalogue) {
  loader.RegisterAsset("skies/day", AssetKind::Material, &MakeDaySky);
  catalogue.skyBoxes = {{"Day", 0, AssetRef("skies/day")}};
}

void AddSounds(GameDataManager& catalogue) {
  using platform::AudioClip;
  catalogue.audioClipsData.backgroundClips = {
      std::make_shared<AudioClip>("City drive", 96.0f),
      std::make_shared<AudioClip>("Night cruise", 112.0f),
      std::make_shared<AudioClip>("Rush hour", 88.0f),
  };
  auto& sounds = catalogue.audioClipsData;
  sounds.rainSound = std::make_shared<AudioClip>("Rain", 12.0f);
  sounds.engineLoop = std::make_shared<AudioClip>("Engine", 1.0f);
  sounds.tyreSqueal = std::make_shared<AudioClip>("Tyre squeal", 1.0f);
  sounds.crash = std::make_shared<AudioClip>("Crash", 0.8f);
  sounds.pickup = std::make_shared<AudioClip>("Pickup", 0.4f);
  sounds.nitro = std::make_shared<AudioClip>("Nitro", 1.5f);
  sounds.countdownBeep = std::make_shared<AudioClip>("Countdown beep", 0.25f);
  sounds.siren = std::make_shared<AudioClip>("Siren", 2.0f);
  sounds.townAmbience = std::make_shared<AudioClip>("Town", 20.0f);
  sounds.uiClick = std::make_shared<AudioClip>("Click", 0.08f);
}

}  // namespace

std::shared_ptr<platform::Material> MakeDaySky() {
  auto sky = std::make_shared<platform::Material>("Day sky", kDaySkyZenith);
  sky->SetColor("_GroundColor", kDaySkyGround);
  sky->SetFloat("_Exposure", kDaySkyExposure);
  return sky;
}

std::shared_ptr<GameDataManager> RegisterContent(platform::AssetLoader& loader) {
  auto catalogue = std::make_shared<GameDataManager>();
  AddMaps(loader, *catalogue);
  AddVehicles(loader, *catalogue);
  AddWeather(loader, *catalogue);
  AddSkies(loader, *catalogue);
  AddSounds(*catalogue);
  return catalogue;
}

}  // namespace game
