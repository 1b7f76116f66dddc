#include "platform/audio/AudioRenderer.h"

#include <algorithm>

namespace platform {
namespace {

constexpr float kSampleScale = 1.0f / 32768.0f;

// Frames are tracked in 32.32 fixed point: whole frames above, the fraction
// below, so a step is one add and finding the frame one shift.
constexpr double kFixedOne = 4294967296.0;
// The fraction's top 24 bits, as an int, convert in one instruction.
constexpr float kFraction = 1.0f / 16777216.0f;
constexpr uint64_t kFractionMask = 0xFFFFFFull;

uint64_t ToFixed(double frames) {
  return static_cast<uint64_t>(std::max(frames, 0.0) * kFixedOne);
}

float FractionOf(uint64_t position) {
  return static_cast<float>(static_cast<int32_t>((position >> 8) & kFractionMask)) * kFraction;
}

// `count` frames from `position` on, each read with the frame after it, all
// inside the clip.
template <int Channels>
void ReadRun(const int16_t* samples, uint64_t position, uint64_t step, int count, float* left,
             float* right) {
  uint64_t at = position;
  for (int i = 0; i < count; ++i, at += step) {
    const float t = FractionOf(at);
    const int16_t* a = samples + static_cast<size_t>(at >> 32) * Channels;
    left[i] = a[0] + (a[Channels] - a[0]) * t;
    if constexpr (Channels == 2) right[i] = a[1] + (a[3] - a[1]) * t;
  }
}

// Adds `source` with a gain that ramps from `from` to `to` over the block (or
// stays at `to`).
void AddWithGain(const float* source, float* mix, int frames, float from, float to) {
  if (from == to) {
    for (int i = 0; i < frames; ++i) mix[i] += source[i] * to;
    return;
  }
  const float ramp = (to - from) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) mix[i] += source[i] * (from + ramp * static_cast<float>(i + 1));
}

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
    playing.position = ToFixed(voice.start);
    // A sound starts at its level (its clip begins softly); one that starts
    // held comes in from silence when the mix plays on.
    playing.gainLeft = voice.holds ? 0.0f : voice.gainLeft;
    playing.gainRight = voice.holds ? 0.0f : voice.gainRight;
    return &playing;
  }
  return nullptr;
}

// Which slots play in this call, and towards which gains.
void AudioRenderer::Prepare(const MixFrame& frame) {
  for (Playing& playing : playing_) playing.listed = false;
  for (int i = 0; i < frame.count; ++i) {
    const VoiceFrame& voice = frame.voices[i];
    Playing* playing = Find(voice.id);
    if (playing == nullptr) playing = Start(voice);
    if (playing == nullptr) continue;  // every slot plays
    playing->listed = true;
    playing->voice = voice;
    playing->targetLeft = voice.holds ? 0.0f : voice.gainLeft;
    playing->targetRight = voice.holds ? 0.0f : voice.gainRight;
    const bool silent = playing->gainLeft == 0.0f && playing->gainRight == 0.0f;
    playing->audible = !playing->ended && !(voice.holds && silent);  // a held one keeps its place
  }
  for (Playing& playing : playing_) {
    if (!playing.used || playing.listed) continue;
    playing.targetLeft = 0.0f;  // its source stopped: fade out
    playing.targetRight = 0.0f;
    playing.audible = !playing.ended;
  }
}

template <int Channels>
void AudioRenderer::Resample(Playing& p, int frames) {
  const VoiceFrame& v = p.voice;
  const uint64_t length = static_cast<uint64_t>(v.frames) << 32;
  const uint64_t last = static_cast<uint64_t>(v.frames - 1) << 32;  // the frame before the seam
  const uint64_t step = std::max<uint64_t>(ToFixed(v.step), 1);
  int done = 0;
  while (done < frames) {
    if (p.position >= length) {
      if (!v.loop) {
        p.ended = true;
        std::fill(sourceLeft_.begin() + done, sourceLeft_.begin() + frames, 0.0f);
        std::fill(sourceRight_.begin() + done, sourceRight_.begin() + frames, 0.0f);
        return;
      }
      p.position %= length;
    }
    if (p.position >= last) {  // between the last frame and the first (or silence)
      const float t = FractionOf(p.position);
      const int16_t* a = v.samples + static_cast<size_t>(v.frames - 1) * Channels;
      const int16_t* b = v.loop ? v.samples : a;
      sourceLeft_[done] = a[0] + (b[0] - a[0]) * t;
      if constexpr (Channels == 2) sourceRight_[done] = a[1] + (b[1] - a[1]) * t;
      p.position += step;
      ++done;
      continue;
    }
    const uint64_t before = (last - p.position + step - 1) / step;  // frames until the seam
    const int run =
        static_cast<int>(std::min<uint64_t>(before, static_cast<uint64_t>(frames - done)));
    ReadRun<Channels>(v.samples, p.position, step, run, sourceLeft_.data() + done,
                      sourceRight_.data() + done);
    p.position += step * static_cast<uint64_t>(run);
    done += run;
  }
}

void AudioRenderer::AddVoice(Playing& p, int frames) {
  const bool stereo = p.voice.channels == 2;
  if (stereo) {
    Resample<2>(p, frames);
  } else {
    Resample<1>(p, frames);
  }
  const float* right = stereo ? sourceRight_.data() : sourceLeft_.data();
  AddWithGain(sourceLeft_.data(), mixLeft_.data(), frames, p.gainLeft, p.targetLeft);
  AddWithGain(right, mixRight_.data(), frames, p.gainRight, p.targetRight);
  p.gainLeft = p.targetLeft;
  p.gainRight = p.targetRight;
}

void AudioRenderer::Render(const MixFrame& frame, float* out, int frames) {
  if (frames <= 0) return;
  Prepare(frame);
  for (int done = 0; done < frames; done += kChunk) {
    const int count = std::min(kChunk, frames - done);
    std::fill(mixLeft_.begin(), mixLeft_.begin() + count, 0.0f);
    std::fill(mixRight_.begin(), mixRight_.begin() + count, 0.0f);
    for (Playing& playing : playing_) {
      if (playing.used && playing.audible && playing.voice.samples != nullptr) {
        AddVoice(playing, count);
      }
    }
    float* to = out + static_cast<size_t>(done) * kMixChannels;
    for (int i = 0; i < count; ++i) {
      to[2 * i] = std::clamp(mixLeft_[i] * kSampleScale, -1.0f, 1.0f);
      to[2 * i + 1] = std::clamp(mixRight_[i] * kSampleScale, -1.0f, 1.0f);
    }
  }
  for (Playing& playing : playing_) {
    if (playing.used && !playing.listed) playing.used = false;
  }
}

}  // namespace platform
