#pragma once
// The content catalogue: what maps, vehicles, skies, rain and sounds exist and where their
// content is. Designers fill it in scene data; the content loader and the spawners share one
// instance and only read it. Entries keep the designers' order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetRef.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"

namespace game {

struct GameMaps {
  std::string name;
  int32_t mapID = 0;
  platform::AssetRef map;  // the map's scene content
};

// The materials the garage puts on the vehicle it shows. Materials are shared assets.
struct VehicleMaterials {
  std::vector<std::shared_ptr<platform::Material>> bodyColorMaterials;
  std::vector<std::shared_ptr<platform::Material>> bodyTextureMaterials;
  std::vector<std::shared_ptr<platform::Material>> rimMaterials;
};

struct PlayerVehiclesData {
  std::string vehicleName;
  int32_t vehicle_ID = 0;
  platform::AssetRef playerVehicle;  // the drivable vehicle
  VehicleMaterials vehicleMaterials;
};

struct AiRacingVehiclesData {
  std::string name = "Name";
  int32_t vehicleID = 0;
  platform::AssetRef AI_Vehicle;  // the computer-driven racer
};

struct AiCopVehiclesData {
  std::string name = "Name";
  int32_t vehicleID = 0;
  platform::AssetRef AI_Vehicle;  // the police vehicle
};

struct SkyboxesData {
  std::string name;
  int32_t id = 0;
  platform::AssetRef skyMaterial;
};

struct WeatherData {
  platform::AssetRef rainParticles;
};

// The materials of the town that the day's light tints (their look lies in their texture),
// and those of its roads, wet in the rain.
struct DaylightData {
  std::vector<std::shared_ptr<platform::Material>> tintedMaterials;
  std::vector<std::shared_ptr<platform::Material>> roadMaterials;
};

struct SoundsData {
  std::vector<std::shared_ptr<platform::AudioClip>> backgroundClips;
  std::shared_ptr<platform::AudioClip> rainSound;  // looped while it rains
  // The game's own effects: cars, crashes, pickups, the countdown and the UI.
  std::shared_ptr<platform::AudioClip> engineLoop;     // looped, pitched by engine speed
  std::shared_ptr<platform::AudioClip> tyreSqueal;     // looped while the wheels slip
  std::shared_ptr<platform::AudioClip> crash;          // one-shot, scaled by the impact
  std::shared_ptr<platform::AudioClip> pickup;         // coins and multipliers
  std::shared_ptr<platform::AudioClip> nitro;          // while the boost burns
  std::shared_ptr<platform::AudioClip> countdownBeep;  // each second of the start countdown
  std::shared_ptr<platform::AudioClip> siren;          // looped on police cars in a chase
  std::shared_ptr<platform::AudioClip> townAmbience;   // looped background of the streets
  std::shared_ptr<platform::AudioClip> uiClick;        // a pressed button
};

struct SpawningData {
  std::vector<GameMaps> environments;
  std::vector<PlayerVehiclesData> playerVehicles;
  std::vector<platform::AssetRef> transportVehicles;  // one per traffic vehicle model
  std::vector<AiRacingVehiclesData> AI_RacingVehicles;
  std::vector<AiCopVehiclesData> AI_CopVehicles;
};

struct GameDataManager {
  SpawningData spawningData;
  WeatherData weather;
  std::vector<SkyboxesData> skyBoxes;
  SoundsData audioClipsData;
  DaylightData daylight;
};

}  // namespace game
