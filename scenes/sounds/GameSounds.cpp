#include "scenes/sounds/GameSounds.h"

#include "core/GameSettings.h"
#include "core/GameTags.h"
#include "core/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"

namespace game {

GameSounds::GameSounds(platform::Runtime& runtime, SoundsData sounds)
    : runtime_(runtime), sounds_(std::move(sounds)) {
  if (auto* audio = runtime.GetModule<platform::Audio>()) audio->SetMusicTag(tags::kBgSound);
}

const SoundsData* GameSounds::In(platform::Runtime& runtime) {
  const auto* bank = runtime.GetModule<GameSounds>();
  return bank != nullptr ? &bank->sounds() : nullptr;
}

GameSounds::Stored GameSounds::Read() const {
  const platform::SaveStore& save = runtime_.save();
  Stored stored;
  stored.hasSound = save.HasKey(savekeys::kSoundVolume);
  stored.sound = stored.hasSound ? save.GetFloat(savekeys::kSoundVolume) : 0.0f;
  return stored;
}

void GameSounds::FrameStarted() {
  auto* audio = runtime_.GetModule<platform::Audio>();
  if (audio == nullptr) return;
  const Stored stored = Read();
  if (applied_ == stored) return;
  applied_ = stored;
  // The music bus stays at full volume: the sound manager gives each background source the
  // stored music volume as it starts, and applying it here too would square it.
  audio->SetBusVolume(platform::AudioBus::Effects,
                      GameSettings::LoadVolumes(runtime_.save()).soundVolume);
}

}  // namespace game
