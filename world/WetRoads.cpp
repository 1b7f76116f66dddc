/*
 * Creation records the dry texture and gloss of the usable road materials and builds a darkened
 * copy of each texture. Ticks then move one shared wetness toward 1 in rain or 0 without it, and
 * write the resulting look into the materials. Destruction writes the look for wetness 0, which
 * restores the recorded values.
 */
#include "world/WetRoads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"

namespace game {
namespace {

std::shared_ptr<platform::Texture> Darkened(const platform::Texture& dry, float brightness) {
  auto wet = std::make_shared<platform::Texture>(dry.name + " wet", dry.width, dry.height);
  wet->pixels.reserve(dry.pixels.size());
  // At brightness 0.55 a channel of 200 becomes 110; alpha is copied unscaled.
  const auto scale = [brightness](uint8_t c) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(c) * brightness));
  };
  for (const platform::Color32& p : dry.pixels) {
    wet->pixels.push_back({scale(p.r), scale(p.g), scale(p.b), p.a});
  }
  return wet;
}

// `seconds` to go all the way from 0 to 1; none: at once.
float Toward(float value, float target, float dt, float seconds) {
  if (seconds <= 0.0f) return target;
  const float step = dt / seconds;
  // Clamping lands exactly on the target, which lets OnTick's equality test detect a settled road.
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void WetRoads::OnCreated() {
  for (const auto& material : roadMaterials) {
    if (!material || !material->mainTexture) continue;  // nothing to darken
    // Show overwrites mainTexture, so the dry one must be kept here to be restorable.
    looks_.push_back({material, material->mainTexture,
                      Darkened(*material->mainTexture, wetBrightness),
                      material->GetFloat(platform::Material::kGlossiness)});
  }
}

void WetRoads::OnTick() {
  const bool raining = Raining();
  const float was = wetness;
  wetness = Toward(wetness, raining ? 1.0f : 0.0f, runtime().clock().deltaTime,
                   raining ? secondsToWet : secondsToDry);
  if (wetness == was) return;
  for (const Look& look : looks_) Show(look, wetness);
}

void WetRoads::OnDestroyed() {
  for (const Look& look : looks_) Show(look, 0.0f);
}

// The darker surface shows once the road is half wet; the shine grows with the wetness.
void WetRoads::Show(const Look& look, float shownWetness) const {
  look.material->mainTexture = shownWetness >= 0.5f ? look.wet : look.dry;
  // With dry gloss 0.3 and wet 0.7, wetness 0.5 gives 0.5.
  look.material->SetFloat(platform::Material::kGlossiness,
                          look.dryGlossiness + (wetGlossiness - look.dryGlossiness) * shownWetness);
}

}  // namespace game
