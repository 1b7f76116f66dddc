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

struct SoundsData {
  std::vector<std::shared_ptr<platform::AudioClip>> backgroundClips;
  std::shared_ptr<platform::AudioClip> rainSound;  // looped while it rains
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
};

}  // namespace game
