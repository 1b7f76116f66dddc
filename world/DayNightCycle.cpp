/*
 * Moves one light level up and down between two turning points and, each late tick, passes it to
 * the sun, the sky's exposure and one material. The level lives in sunLightIntensity, and
 * nightState picks the half of the swing that runs. Each half steps the level first and tests its
 * turning point afterwards, so the level can overshoot by up to one step. The turn at the bottom
 * starts the rain, and the rising half ends it. The skybox is set by a load callback, and until
 * then the exposure goes to the skybox already in the render settings.
 */
#include "world/DayNightCycle.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/AssetLoader.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/RenderSettings.h"
#include "world/SoundsManager.h"
#include "world/WeatherContent.h"

namespace game {
namespace {

using platform::LoadHandle;
using platform::Material;

platform::RenderSettings* SceneLook() {
  platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
  return runtime ? runtime->GetModule<platform::RenderSettings>() : nullptr;
}

std::shared_ptr<platform::AudioClip> RainSound() {
  const WeatherContent* content = WeatherContent::current();
  const GameDataManager* catalogue = content ? content->Catalogue() : nullptr;
  return catalogue ? catalogue->audioClipsData.rainSound : nullptr;
}

void PlayRainSound(bool on) {
  if (SoundsManager* sounds = SoundsManager::instance()) {
    sounds->PlayOrStoploopedSound(platform::Vec3(0.0f), RainSound(), on,
                                  DayNightCycle::kRainVolume);
  }
}

}  // namespace

// Rising at 0.3 gives 0.25 of full, 63.75, so 64. Falling levels from 1.2 down to 1.0 clamp to
// 255.
uint8_t DayNightCycle::Grey(float level, bool rising) {
  // In float, as the level is kept: 0.3 falling gives 76.5, which rounds to the even 76.
  const float share = std::clamp(rising ? level / kFullDay : level, 0.0f, 1.0f);
  return static_cast<uint8_t>(std::nearbyint(share * 255.0f));
}

void DayNightCycle::LoadSkybox() {
  WeatherContent* content = WeatherContent::current();
  if (content == nullptr) {
    platform::log::Error("The day and night cycle found no content loader; the sky stays as it is");
    return;
  }
  skyObj = content->LoadAndGetSkybox(kSkyboxID);
  // Captures nothing and looks the settings up when it runs, so it doesn't depend on this
  // component still existing.
  skyObj.Completed([](const LoadHandle& done) {
    if (platform::RenderSettings* look = SceneLook()) look->skybox = done.AssetAs<Material>();
  });
}

void DayNightCycle::OnLateTick() {
  // Wraps before use: with three materials the index runs 0, 1, 2, and 3 becomes 0. It also
  // catches a list that has shrunk.
  if (matIndex >= static_cast<int32_t>(objectsMaterials.size())) matIndex = 0;
  const float step = speed * runtime().clock().deltaTime;
  if (nightState) {
    SetLevel(sunLightIntensity + step);
    Tint(Grey(sunLightIntensity, true));
    if (sunLightIntensity >= kFullDay) nightState = false;
    if (sunLightIntensity >= kRainStops && rainObj.IsValid()) StopRain();
  } else {
    SetLevel(sunLightIntensity - step);
    Tint(Grey(sunLightIntensity, false));
    // With the default start of 0.01, falling, this already holds on the first late tick, so rain
    // starts at once.
    if (sunLightIntensity <= kDusk) {
      nightState = true;
      StartRain();
    }
  }
  ++matIndex;
}

void DayNightCycle::SetLevel(float level) {
  sunLightIntensity = level;
  if (sun) sun->intensity = level;
  auto* look = runtime().GetModule<platform::RenderSettings>();
  if (look != nullptr && look->skybox) look->skybox->SetFloat("_Exposure", level);
}

void DayNightCycle::Tint(uint8_t grey) {
  if (objectsMaterials.empty()) return;
  Material* material = objectsMaterials[static_cast<size_t>(matIndex)].get();
  if (material == nullptr) return;
  const float g = static_cast<float>(grey) / 255.0f;
  material->color = platform::Color{g, g, g, 1.0f};
  material->SetVector(Material::kMainColor, {g, g, g, 1.0f});
}

void DayNightCycle::StartRain() {
  if (WeatherContent* content = WeatherContent::current())
    rainObj = content->LoadAndIntstantiateRain();
  // The sound is requested even when no content loader gave a rain object.
  PlayRainSound(true);
}

// The instance goes through the loader that made it, once it exists; the handle then
// reads invalid, so the rain stops only once.
void DayNightCycle::StopRain() {
  auto* loader = runtime().GetModule<platform::AssetLoader>();
  rainObj.Completed([loader](const LoadHandle& done) {
    if (loader != nullptr) loader->ReleaseInstance(done.Object());
  });
  rainObj = LoadHandle();
  PlayRainSound(false);
}

}  // namespace game
