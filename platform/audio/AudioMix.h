#pragma once
// What the mixer hands the audio device each frame: every sound that plays,
// where the ears are, and the listener-wide volume and pause switch.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioRolloffMode.h"
#include "platform/core/Math.h"

namespace platform {

// Which volume a sound answers to: the music and ambience, or the effects.
enum class AudioBus : uint8_t { Effects, Music };
inline constexpr int kAudioBusCount = 2;

// One clip playing on a source: its main clip or one of its one-shots.
struct AudioVoice {
  uint64_t id = 0;  // the same for as long as this playback lasts
  std::shared_ptr<AudioClip> clip;
  float time = 0.0f;    // seconds into the clip
  float volume = 1.0f;  // the source's volume times the one-shot's scale, 0..1
  float pitch = 1.0f;   // playback speed
  bool loop = false;
  bool ignoreListenerPause = false;  // plays on while the mix is paused
  float spatialBlend = 0.0f;         // 0 flat, 1 fully positional
  Vec3 position{0.0f};               // world, m
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  AudioRolloffCurve customRolloff;  // with AudioRolloffMode::Custom
  AudioBus bus = AudioBus::Effects;
};

struct AudioMix {
  float volume = 1.0f;                                       // listener-wide, 0..1
  std::array<float, kAudioBusCount> busVolumes{1.0f, 1.0f};  // by AudioBus, 0..1
  bool paused = false;  // every voice but those that ignore the pause holds; all are listed
  bool hasListener = false;
  Vec3 listenerPosition{0.0f};
  Quat listenerRotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::vector<AudioVoice> voices;
};

}  // namespace platform
