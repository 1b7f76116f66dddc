#pragma once
// Roads that look wet while it rains: darker and glossier. They take a few
// seconds to wet through once the rain starts and longer to dry after it
// stops. The road materials keep their look in their texture (their colour
// is the day's tint), so the wet road shows a darkened copy of it.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "world/DayNightCycle.h"

namespace game {

class WetRoads : public platform::Component {
 public:
  platform::Ref<DayNightCycle> weather;  // it rains while its rain lasts
  std::vector<std::shared_ptr<platform::Material>> roadMaterials;
  float wetGlossiness = 0.7f;
  float wetBrightness = 0.55f;  // of the dry texture
  float secondsToWet = 6.0f;
  float secondsToDry = 20.0f;
  float wetness = 0.0f;  // 0 dry .. 1 soaked

  bool Raining() const { return weather && weather->rainObj.IsValid(); }

  void OnCreated() override;
  void OnTick() override;
  // The materials outlive the scene: they are left dry for the next one.
  void OnDestroyed() override;

 private:
  struct Look {
    std::shared_ptr<platform::Material> material;
    std::shared_ptr<platform::Texture> dry;
    std::shared_ptr<platform::Texture> wet;
    float dryGlossiness = 0.0f;
  };
  void Show(const Look& look, float shownWetness) const;

  std::vector<Look> looks_;
};

}  // namespace game
