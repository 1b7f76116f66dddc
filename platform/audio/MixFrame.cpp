/*
 * Turns the mixer's voices into the flat MixFrame that the renderer reads. For each voice it can
 * use, Build has the clip make its samples, takes a copy split by channel from Keep and works out
 * left and right gains with VoiceGain. Recipes and allocations thus run here, while the frame is
 * built, and not during rendering.
 */
#include "platform/audio/MixFrame.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kNearEnough = 1e-3f;  // m: a sound at the ears is centred

// -1 hard left .. 1 hard right: where the sound is across the listener's ears.
float PositionalPan(const AudioMix& mix, Vec3 position) {
  const Vec3 towards = position - mix.listenerPosition;
  const float distance = glm::length(towards);
  // Too close to have a direction; this also avoids dividing by a zero distance.
  if (distance < kNearEnough) return 0.0f;
  const Vec3 right = Rotate(mix.listenerRotation, kVec3Right);
  return std::clamp(Dot(towards / distance, right), -1.0f, 1.0f);
}

// The clip's samples as VoiceFrame lists them.
std::vector<int16_t> Planes(const AudioClip& clip) {
  const size_t frames = clip.frameCount();
  const size_t channels = static_cast<size_t>(clip.channels);
  // One extra frame per channel repeats the first sample, so reading a sample and its neighbour
  // works across a loop's seam. A stereo clip of 3 frames takes 8 samples: left from 0, right from
  // 4.
  std::vector<int16_t> planes((frames + 1) * channels);
  for (size_t c = 0; c < channels; ++c) {
    int16_t* plane = planes.data() + c * (frames + 1);
    for (size_t i = 0; i < frames; ++i) plane[i] = clip.samples[i * channels + c];
    plane[frames] = plane[0];
  }
  return planes;
}

}  // namespace

StereoGain VoiceGain(const AudioMix& mix, const AudioVoice& voice) {
  const float flat = voice.volume * mix.volume * mix.busVolumes[static_cast<int>(voice.bus)];
  if (!mix.hasListener || voice.spatialBlend <= 0.0f) return {flat, flat};
  const float blend = std::min(voice.spatialBlend, 1.0f);
  const float distance = glm::length(voice.position - mix.listenerPosition);
  const float rolloff = RolloffGain(voice.rolloffMode, voice.customRolloff, voice.minDistance,
                                    voice.maxDistance, distance);
  // Blends between flat and positional: at a blend of 0.5 and a rolloff of 0.2, the voice keeps
  // 0.6 of its flat gain.
  const float gain = flat * (1.0f - blend + blend * rolloff);
  const float pan = blend * PositionalPan(mix, voice.position);
  // Panning only turns the far side down, never the near side up: a pan of 0.25 gives 0.75 of the
  // gain on the left and all of it on the right.
  return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

// Splits a clip the first time it is heard and finds that copy by the clip's identity afterwards.
// Holding the clip keeps its address from passing to another clip, which would then match the
// wrong samples.
const std::vector<int16_t>& MixFramer::Keep(const std::shared_ptr<AudioClip>& clip) {
  for (const Heard& heard : heard_) {
    if (heard.clip == clip) return heard.samples;
  }
  return heard_.emplace_back(Heard{clip, Planes(*clip)}).samples;
}

void MixFramer::Build(const AudioMix& mix, MixFrame& frame) {
  frame.count = 0;
  for (const AudioVoice& voice : mix.voices) {
    // Voices past the limit are dropped in list order; skipped ones do not use up a place.
    if (frame.count == kMaxMixVoices) break;
    if (!voice.clip || voice.clip->channels < 1 || voice.clip->channels > 2) continue;
    // Must come before the frame count is checked, or a clip whose recipe has not run yet would be
    // skipped as empty.
    voice.clip->LoadSamples();
    const AudioClip& clip = *voice.clip;
    if (clip.frameCount() == 0) continue;
    const std::vector<int16_t>& samples = Keep(voice.clip);
    const StereoGain gain = VoiceGain(mix, voice);
    VoiceFrame& out = frame.voices[frame.count++];
    out.id = voice.id;
    out.samples = samples.data();
    out.frames = static_cast<uint32_t>(clip.frameCount());
    out.channels = static_cast<uint16_t>(clip.channels);
    out.loop = voice.loop;
    out.holds = mix.paused && !voice.ignoreListenerPause;
    out.start = static_cast<double>(voice.time) * clip.frequency;
    // Clip frames per output frame: a clip at half of kMixRate moves 0.5 at normal pitch.
    out.step = voice.pitch * static_cast<float>(clip.frequency) / kMixRate;
    out.gainLeft = gain.left;
    out.gainRight = gain.right;
  }
}

}  // namespace platform
