#include "platform/audio/AudioRenderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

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

// Four frames at a time, in vector registers (the GCC and Clang extension,
// which lowers to plain code where there are none): each frame's two
// neighbouring samples are fetched as one word, as no vector load reads from
// four places. The frames to read are found in integer registers, the
// fractions from the positions' low words four at a time.
using Floats = float __attribute__((vector_size(16)));
using Words = uint32_t __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));  // converts in one instruction

template <class T>
T Blend(T a, T b, T t) {
  return a + (b - a) * t;
}

// The sample at a position and the one after it, in the low and high half.
static_assert(std::endian::native == std::endian::little);
uint32_t PairAt(const int16_t* plane, uint64_t position) {
  uint32_t pair;
  std::memcpy(&pair, plane + (position >> 32), sizeof pair);
  return pair;
}

// The frames at `at` and the three steps after, each between the sample it
// is in and the next; `low` holds the four positions' low words.
Floats ReadFour(const int16_t* plane, uint64_t at, uint64_t step, Words low) {
  const Ints pairs =
      reinterpret_cast<Ints>(Words{PairAt(plane, at), PairAt(plane, at + step),
                                   PairAt(plane, at + 2 * step), PairAt(plane, at + 3 * step)});
  const Floats a = __builtin_convertvector((pairs << 16) >> 16, Floats);
  const Floats b = __builtin_convertvector(pairs >> 16, Floats);
  const Floats t = __builtin_convertvector(reinterpret_cast<Ints>(low >> 8), Floats) * kFraction;
  return Blend(a, b, t);
}

// `count` frames of one channel from `position` on, each read with the
// sample after it, all inside the plane.
void ReadRun(const int16_t* plane, uint64_t position, uint64_t step, int count, float* out) {
  int i = 0;
  uint64_t at = position;
  // Low words add up as the positions do, but for the carries they drop.
  Words low = Words{0, 1, 2, 3} * static_cast<uint32_t>(step) + static_cast<uint32_t>(position);
  for (; i + 4 <= count; i += 4, at += 4 * step, low += static_cast<uint32_t>(4 * step)) {
    const Floats four = ReadFour(plane, at, step, low);
    std::memcpy(out + i, &four, sizeof four);
  }
  for (; i < count; ++i, at += step) {
    const int16_t* a = plane + (at >> 32);
    out[i] = Blend<float>(a[0], a[1], FractionOf(at));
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
    playing->audible = !playing->ended && !(voice.holds && Silent(*playing));  // keeps its place
  }
  for (Playing& playing : playing_) {
    if (!playing.used || playing.listed) continue;
    playing.targetLeft = 0.0f;  // its source stopped: fade out
    playing.targetRight = 0.0f;
    playing.audible = !playing.ended;
  }
}

bool AudioRenderer::Silent(const Playing& p) {
  return p.gainLeft == 0.0f && p.gainRight == 0.0f;
}

// The clip frame to read from next: a loop wraps round, a clip that does not
// loop ends. False once it has ended.
bool AudioRenderer::Wrap(Playing& p) {
  const uint64_t length = static_cast<uint64_t>(p.voice.frames) << 32;
  if (p.position < length) return true;
  if (!p.voice.loop) {
    p.ended = true;
    return false;
  }
  p.position %= length;
  return true;
}

void AudioRenderer::Resample(Playing& p, int frames) {
  const VoiceFrame& v = p.voice;
  const int16_t* right = v.channels == 2 ? v.samples + v.frames + 1 : nullptr;
  // A loop reads across its seam from the repeated first sample; a clip that
  // does not loop holds its last frame until it ends.
  const uint64_t end = static_cast<uint64_t>(v.loop ? v.frames : v.frames - 1) << 32;
  const uint64_t step = std::max<uint64_t>(ToFixed(v.step), 1);
  int done = 0;
  while (done < frames) {
    if (!Wrap(p)) {
      std::fill(sourceLeft_.begin() + done, sourceLeft_.begin() + frames, 0.0f);
      std::fill(sourceRight_.begin() + done, sourceRight_.begin() + frames, 0.0f);
      return;
    }
    if (p.position >= end) {
      sourceLeft_[done] = v.samples[v.frames - 1];
      if (right != nullptr) sourceRight_[done] = right[v.frames - 1];
      p.position += step;
      ++done;
      continue;
    }
    const uint64_t before = (end - p.position + step - 1) / step;  // frames until the seam
    const int run =
        static_cast<int>(std::min<uint64_t>(before, static_cast<uint64_t>(frames - done)));
    ReadRun(v.samples, p.position, step, run, sourceLeft_.data() + done);
    if (right != nullptr) ReadRun(right, p.position, step, run, sourceRight_.data() + done);
    p.position += step * static_cast<uint64_t>(run);
    done += run;
  }
}

// A voice silent throughout the call only moves on through its clip.
void AudioRenderer::Skip(Playing& p, int frames) {
  if (!Wrap(p)) return;
  p.position += std::max<uint64_t>(ToFixed(p.voice.step), 1) * static_cast<uint64_t>(frames);
  Wrap(p);
}

void AudioRenderer::AddVoice(Playing& p, int frames) {
  if (Silent(p) && p.targetLeft == 0.0f && p.targetRight == 0.0f) {
    Skip(p, frames);
    return;
  }
  const bool stereo = p.voice.channels == 2;
  Resample(p, frames);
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
