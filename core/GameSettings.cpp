/*
 * Reads the player's settings from the save store, replacing missing or unusable values, and
 * writes the display settings back. The two partial loads each return a whole GameSettings whose
 * other fields hold defaults, and Load merges them. Save leaves the volumes unwritten.
 */
#include "core/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SaveKeys.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {
namespace {

float StoredInRange(const platform::SaveStore& save, const char* key, float fallback, float min,
                    float max) {
  if (!save.HasKey(key)) return fallback;
  const float stored = save.GetFloat(key);
  // For a range of 0 to 1, a stored 1.4 becomes 1. Infinity and NaN take the fallback instead of a
  // limit, and NaN is logged as well because it compares unequal to everything.
  const float value = std::isfinite(stored) ? std::clamp(stored, min, max) : fallback;
  if (value != stored) {
    platform::log::Error("Saved " + std::string(key) + " " + std::to_string(stored) +
                         " is out of range; " + std::to_string(value) + " applies");
  }
  return value;
}

bool StoredFlag(const platform::SaveStore& save, const char* key, bool fallback) {
  // The fallback applies only to a missing key; a stored number other than kFlagSet reads as off.
  return save.HasKey(key) ? save.GetInt(key) == savekeys::kFlagSet : fallback;
}

int32_t Flag(bool on) {
  return on ? savekeys::kFlagSet : 0;
}

}  // namespace

GameSettings GameSettings::LoadVolumes(const platform::SaveStore& save) {
  const GameSettings d;
  GameSettings s;
  s.musicVolume = StoredInRange(save, savekeys::kBgSoundVolume, d.musicVolume, 0.0f, 1.0f);
  s.soundVolume = StoredInRange(save, savekeys::kSoundVolume, d.soundVolume, 0.0f, 1.0f);
  return s;
}

GameSettings GameSettings::LoadDisplay(const platform::SaveStore& save) {
  const GameSettings d;
  GameSettings s;
  s.renderScale =
      StoredInRange(save, savekeys::kRenderScale, d.renderScale, kMinRenderScale, kMaxRenderScale);
  s.fullscreen = StoredFlag(save, savekeys::kFullscreen, d.fullscreen);
  s.vsync = StoredFlag(save, savekeys::kVsync, d.vsync);
  return s;
}

GameSettings GameSettings::Load(const platform::SaveStore& save) {
  GameSettings s = LoadDisplay(save);
  const GameSettings volumes = LoadVolumes(save);
  // Only the volumes are copied, since the display fields of this second result are mere defaults.
  s.musicVolume = volumes.musicVolume;
  s.soundVolume = volumes.soundVolume;
  return s;
}

void GameSettings::Save(platform::SaveStore& save) const {
  save.SetFloat(savekeys::kRenderScale, std::clamp(renderScale, kMinRenderScale, kMaxRenderScale));
  save.SetInt(savekeys::kFullscreen, Flag(fullscreen));
  save.SetInt(savekeys::kVsync, Flag(vsync));
}

}  // namespace game
