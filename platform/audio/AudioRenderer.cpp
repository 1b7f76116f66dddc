#include "platform/audio/AudioRenderer.h"

#include <algorithm>

namespace platform {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

}  // namespace

AudioRenderer::Playing* AudioRenderer::Find(uint64_t id) {
  for (Playing& playing : playing_) {
    if (playing.used && playing.id == id) return &playing;
  }
  return nullptr;
}

AudioRenderer::Playing* AudioRenderer::Start(const VoiceFrame& voice) {
  for (Playing& playing : playing_) {
    if (playing.used) continue;
    playing = Playing{};
    playing.id = voice.id;
    playing.used = true;
    playing.position = voice.start;
    // A sound starts at its level (its clip begins softly); one that starts
    // held comes in from silence when the mix plays on.
    playing.gainLeft = voice.holds ? 0.0f : voice.gainLeft;
    playing.gainRight = voice.holds ? 0.0f : voice.gainRight;
    return &playing;
  }
  return nullptr;
}

template <int Channels>
void AudioRenderer::AddChannels(Playing& p, float targetLeft, float targetRight, float* out,
                                int frames) {
  const VoiceFrame& v = p.voice;
  const double length = v.frames;
  const double step = v.step;
  const float rampLeft = (targetLeft - p.gainLeft) / static_cast<float>(frames);
  const float rampRight = (targetRight - p.gainRight) / static_cast<float>(frames);
  float left = p.gainLeft;
  float right = p.gainRight;
  double position = p.position;
  for (int i = 0; i < frames; ++i) {
    if (position >= length) {
      if (!v.loop) {
        p.ended = true;
        break;
      }
      position -= length;
    }
    const auto first = static_cast<uint32_t>(position);
    const float t = static_cast<float>(position - first);
    const uint32_t next = first + 1 < v.frames ? first + 1 : (v.loop ? 0 : first);
    const int16_t* a = v.samples + static_cast<size_t>(first) * Channels;
    const int16_t* b = v.samples + static_cast<size_t>(next) * Channels;
    const float sampleLeft = a[0] + (b[0] - a[0]) * t;
    const float sampleRight = Channels == 1 ? sampleLeft : a[1] + (b[1] - a[1]) * t;
    left += rampLeft;
    right += rampRight;
    out[2 * i] += sampleLeft * left * kSampleScale;
    out[2 * i + 1] += sampleRight * right * kSampleScale;
    position += step;
  }
  p.position = position;
  p.gainLeft = targetLeft;
  p.gainRight = targetRight;
}

void AudioRenderer::Add(Playing& playing, float targetLeft, float targetRight, float* out,
                        int frames) {
  if (playing.ended || playing.voice.samples == nullptr) return;
  if (playing.voice.channels == 1) {
    AddChannels<1>(playing, targetLeft, targetRight, out, frames);
  } else {
    AddChannels<2>(playing, targetLeft, targetRight, out, frames);
  }
}

void AudioRenderer::Render(const MixFrame& frame, float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * kMixChannels, 0.0f);
  if (frames <= 0) return;
  for (Playing& playing : playing_) playing.listed = false;
  for (int i = 0; i < frame.count; ++i) {
    const VoiceFrame& voice = frame.voices[i];
    Playing* playing = Find(voice.id);
    if (playing == nullptr) playing = Start(voice);
    if (playing == nullptr) continue;  // every slot plays
    playing->listed = true;
    playing->voice = voice;
    const bool silent = playing->gainLeft == 0.0f && playing->gainRight == 0.0f;
    if (voice.holds && silent) continue;  // held in place
    if (voice.holds) {
      Add(*playing, 0.0f, 0.0f, out, frames);
    } else {
      Add(*playing, voice.gainLeft, voice.gainRight, out, frames);
    }
  }
  for (Playing& playing : playing_) {
    if (!playing.used || playing.listed) continue;
    Add(playing, 0.0f, 0.0f, out, frames);  // its source stopped: fade out
    playing.used = false;
  }
  for (size_t i = 0; i < static_cast<size_t>(frames) * kMixChannels; ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

}  // namespace platform
