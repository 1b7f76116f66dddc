#pragma once
// What the day and night cycle asks of the content loader, which sits above
// it: the sky's material, the rain's instance and the catalogue's rain sound.
// The content loader implements it.

#include <cstdint>

#include "core/GameDataManager.h"
#include "core/Provided.h"
#include "platform/assets/LoadHandle.h"

namespace game {

class WeatherContent : public Provided<WeatherContent> {
 public:
  // The load of the sky's material; the scene's sky stays empty until it is set.
  virtual platform::LoadHandle LoadAndGetSkybox(int32_t skyboxID) = 0;
  // A new rain instance; the handle stays valid for as long as it is kept.
  virtual platform::LoadHandle LoadAndIntstantiateRain() = 0;
  // The catalogue, null without one.
  virtual const GameDataManager* Catalogue() const = 0;

 protected:
  ~WeatherContent() = default;
};

}  // namespace game
