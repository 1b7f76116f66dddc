/*
 * Fills the game's catalogue and registers with the asset loader what its entries point to.
 * RegisterContent passes an empty catalogue through the Add functions. Maps, vehicles, rain and
 * the sky are registered under a string key and listed as an AssetRef, and the key must be spelt
 * the same in both places; sounds go into the catalogue directly as clips. Prefab builders are
 * handed over as functions that take the Runtime to build in.
 */
#include "scenes/Catalogue.h"

#include "platform/assets/AssetLoader.h"
#include "platform/audio/MixFrame.h"
#include "platform/core/Runtime.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/maps/Maps.h"
#include "scenes/sounds/SoundSynth.h"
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
  // One set of materials goes to both map builders and to the daylight lists below.
  const MapMaterials materials = MakeMapMaterials();
  // The builder keeps its own copy of the materials, because it can run after AddMaps has
  // returned.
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

// One row of a vehicle table: the key it is registered under, the spec its name and materials come
// from, and its builder. The spec is held by reference, so it must outlive the row.
struct VehicleEntry {
  const char* key;
  const CarSpec& spec;
  VehicleBuilder build;
};

// Registers the vehicle's template with its own materials and returns them.
VehicleMaterials RegisterVehicle(platform::AssetLoader& loader, const VehicleEntry& entry) {
  VehicleMaterials materials = MakeVehicleMaterials(entry.spec);
  // Captures the function pointer and the materials by value, not the entry, whose table is a
  // local array gone when AddVehicles returns.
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
  // Restarts at 0 for each list, so an id is unique only among racers or among police: street,
  // rally and tuner get 0, 1 and 2, cruiser and interceptor 0 and 1.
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
    // The builder already holds a copy, so the local materials can be moved into the entry. Ids
    // run from 0 for the hatchback to 3 for the pickup.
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
        // Rate times lifetime sets the load: 4000 drops a second living 1.2 s make about 4800 at
        // once.
        effect.emissionRate = 4000.0f;
        effect.lifetime = 1.2f;
        effect.areaSize = platform::Vec3(40.0f, 1.0f, 40.0f);
        effect.velocity = platform::Vec3(0.0f, -12.0f, 0.0f);
        effect.color = platform::Color{0.75f, 0.8f, 0.9f, 0.6f};
        root.AddComponent<RainAssistant>();
        return root;
      });
  // The height is set on the prefab that RegisterPrefab returned, not on the root object, which is
  // local to the builder.
  rain.position = platform::Vec3(0.0f, 20.0f, 0.0f);
  catalogue.weather.rainParticles = AssetRef("effects/rain");
}

void AddSkies(platform::AssetLoader& loader, GameDataManager& catalogue) {
  // MakeDaySky is passed as a function, not called, so the loader gets the way to make the sky and
  // not a finished material.
  loader.RegisterAsset("skies/day", AssetKind::Material, &MakeDaySky);
  catalogue.skyBoxes = {{"Day", 0, AssetRef("skies/day")}};
}

// A clip whose samples the synthesiser makes when a device first plays it.
std::shared_ptr<platform::AudioClip> Made(const char* name, float seconds, int channels,
                                          platform::AudioClip::Recipe recipe) {
  auto clip = std::make_shared<platform::AudioClip>(name, seconds, platform::kMixRate, channels);
  // The recipe is handed the clip, so one function can serve several lengths, as synth::Music does
  // for 8, 9 and 7.2 s.
  clip->recipe = std::move(recipe);
  return clip;
}

// Every sound is made by the game (scenes/sounds); the effects are mono, the
// background loops stereo.
void AddSounds(GameDataManager& catalogue) {
  auto& sounds = catalogue.audioClipsData;
  auto piece = [](int index) {
    // Copies index, as the returned function outlives this call to piece. It also fits
    // synth::Music, which takes two arguments, to a recipe, which takes the clip alone.
    return [index](const platform::AudioClip& clip) { return synth::Music(clip, index); };
  };
  sounds.backgroundClips = {
      Made("City drive", 8.0f, 2, piece(0)),
      Made("Night cruise", 9.0f, 2, piece(1)),
      Made("Rush hour", 7.2f, 2, piece(2)),
  };
  sounds.rainSound = Made("Rain", 12.0f, 2, &synth::Rain);
  sounds.engineLoop = Made("Engine", 1.0f, 1, &synth::EngineLoop);
  sounds.tyreSqueal = Made("Tyre squeal", 1.0f, 1, &synth::TyreSqueal);
  sounds.crash = Made("Crash", 0.8f, 1, &synth::Crash);
  sounds.pickup = Made("Pickup", 0.4f, 1, &synth::Pickup);
  sounds.nitro = Made("Nitro", 1.5f, 1, &synth::Nitro);
  sounds.countdownBeep = Made("Countdown beep", 0.25f, 1, &synth::CountdownBeep);
  sounds.siren = Made("Siren", 2.0f, 1, &synth::Siren);
  sounds.townAmbience = Made("Town", 20.0f, 2, &synth::TownAmbience);
  sounds.uiClick = Made("Click", 0.08f, 1, &synth::UiClick);
}

}  // namespace

std::shared_ptr<platform::Material> MakeDaySky() {
  auto sky = std::make_shared<platform::Material>("Day sky", kDaySkyZenith);
  sky->SetColor("_GroundColor", kDaySkyGround);
  sky->SetFloat("_Exposure", kDaySkyExposure);
  return sky;
}

// The loader does not receive the catalogue, so the caller must hold the returned pointer for as
// long as the entries are needed.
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
