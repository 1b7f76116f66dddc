#pragma once
// Swings the light endlessly between dusk and full day: every frame the sun's
// intensity and the sky's "_Exposure" move by `speed`, one of the materials
// that follow the light is tinted grey to match, in turn, and rain starts each
// time the light falls to 0.3, stopping again once it has risen past 0.5. The
// light falls to 0.3, rises to 1.2 and falls again: a full swing at 0.01 a
// second takes 180 s. The sky's material comes from the content loader.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/LoadHandle.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"

namespace game {

class DayNightCycle : public platform::Component {
 public:
  static constexpr float kDusk = 0.3f;       // the light turns to rise here, and rain starts
  static constexpr float kFullDay = 1.2f;    // the light turns to fall here
  static constexpr float kRainStops = 0.5f;  // on the way up
  static constexpr float kRainVolume = 0.7f;
  static constexpr int32_t kSkyboxID = 0;

  platform::Ref<platform::Light> sun;
  platform::Ref<platform::GameObject> sunTransform;  // the sun's placement; no logic reads it
  float speed = 0.01f;                               // light per second of game time
  float sunLightIntensity = 0.01f;
  bool nightState = false;  // true: the light rises; false: it falls
  std::vector<std::shared_ptr<platform::Material>> objectsMaterials;
  platform::LoadHandle rainObj;  // valid from a rain's start until it is released
  platform::LoadHandle skyObj;
  int32_t matIndex = 0;  // the material tinted this frame

  // The grey that tints the materials at `level`: the rising half divides by the full day's
  // level, the falling half does not, so the tint jumps at each turning point.
  static uint8_t Grey(float level, bool rising);

  void LoadSkybox();

  void OnFirstTick() override { LoadSkybox(); }
  void OnLateTick() override;

 private:
  void SetLevel(float level);
  void Tint(uint8_t grey);
  void StartRain();
  void StopRain();
};

}  // namespace game
