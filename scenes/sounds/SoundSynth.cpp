#include "scenes/sounds/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace game::synth {
namespace {

using platform::AudioClip;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A block of float frames, one value per channel, turned into the clip's
// 16-bit samples at the end.
struct Buffer {
  explicit Buffer(const AudioClip& clip)
      : rate(static_cast<float>(clip.frequency)),
        channels(std::max(clip.channels, 1)),
        frames(static_cast<size_t>(std::max(clip.length, 0.0f) * clip.frequency)),
        data(frames * channels, 0.0f) {}

  float Seconds(size_t frame) const { return static_cast<float>(frame) / rate; }
  void Add(size_t frame, float left, float right) {
    data[frame * channels] += left;
    if (channels > 1) data[frame * channels + 1] += right;
  }
  void Add(size_t frame, float both) { Add(frame, both, both); }

  float rate;
  int channels;
  size_t frames;
  std::vector<float> data;
};

Samples ToSamples(const Buffer& buffer, float level) {
  float peak = 1e-6f;
  for (const float v : buffer.data) peak = std::max(peak, std::fabs(v));
  Samples out(buffer.data.size());
  const float scale = 32767.0f * level / peak;
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<int16_t>(std::lrint(buffer.data[i] * scale));
  }
  return out;
}

// White noise in [-1, 1], the same sequence for the same seed.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// A one-pole low-pass: `cutoff` hertz at `rate`.
class LowPass {
 public:
  LowPass(float cutoff, float rate) : share_(1.0f - std::exp(-kTau * cutoff / rate)) {}
  float Next(float in) { return value_ += (in - value_) * share_; }

 private:
  float share_;
  float value_ = 0.0f;
};

// Attack and exponential decay: 0 at the start, 1 at `attack` s, then falling
// by e every `decay` s.
float Strike(float t, float attack, float decay) {
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Rises over `edge` s at both ends of `length` s.
float Fade(float t, float length, float edge) {
  return std::clamp(std::min(t, length - t) / edge, 0.0f, 1.0f);
}

// Folds the `tail` frames past the loop's end back over its start, so the
// loop wraps without a seam: a clip made `tail` frames too long shrinks to
// its length.
void FoldTail(Buffer& buffer, size_t tail) {
  const size_t length = buffer.frames - tail;
  for (size_t i = 0; i < tail; ++i) {
    const float in = static_cast<float>(i) / static_cast<float>(tail);
    for (int c = 0; c < buffer.channels; ++c) {
      float& start = buffer.data[i * buffer.channels + c];
      start = start * in + buffer.data[(length + i) * buffer.channels + c] * (1.0f - in);
    }
  }
  buffer.frames = length;
  buffer.data.resize(length * buffer.channels);
}

// A buffer for a loop made `tail` seconds long and folded back at the end.
Buffer LoopBuffer(const AudioClip& clip, float tail) {
  AudioClip longer(clip.name, clip.length + tail, clip.frequency, clip.channels);
  return Buffer(longer);
}

float Sine(float hertz, float t) {
  return std::sin(kTau * hertz * t);
}

// A note of equal temperament: 0 is A4 (440 Hz).
float Note(int semitones) {
  return 440.0f * std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
}

}  // namespace

Samples EngineLoop(const AudioClip& clip) {
  Buffer b(clip);
  // Whole hertz over a whole second: every partial wraps with the loop.
  constexpr std::array<float, 8> kHarmonics{1.0f, 0.55f, 0.42f, 0.22f, 0.16f, 0.1f, 0.07f, 0.05f};
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    float v = 0.0f;
    for (size_t h = 0; h < kHarmonics.size(); ++h) {
      v += kHarmonics[h] * Sine(kEngineHertz * static_cast<float>(h + 1), t);
    }
    // The cylinders' beat: a throb at half the note.
    v *= 0.8f + 0.2f * Sine(kEngineHertz * 0.5f, t);
    b.Add(i, v);
  }
  return ToSamples(b, 0.8f);
}

Samples TyreSqueal(const AudioClip& clip) {
  Buffer b(clip);
  Noise noise(11);
  LowPass hiss(3000.0f, b.rate);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float wobble = 4.0f * std::sin(kTau * 6.0f * t);  // whole cycles a second
    float v = std::sin(kTau * 1100.0f * t + wobble) + 0.45f * std::sin(kTau * 1650.0f * t + wobble);
    v += 0.3f * hiss.Next(noise.Next());
    b.Add(i, v);
  }
  return ToSamples(b, 0.6f);
}

Samples Crash(const AudioClip& clip) {
  Buffer b(clip);
  Noise noise(23);
  LowPass crunch(2500.0f, b.rate);
  LowPass body(400.0f, b.rate);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float n = noise.Next();
    float v =
        crunch.Next(n) * Strike(t, 0.002f, 0.12f) + 1.5f * body.Next(n) * Strike(t, 0.004f, 0.3f);
    v += 0.8f * Sine(55.0f, t) * Strike(t, 0.003f, 0.15f);  // the thump
    b.Add(i, v * Fade(t, clip.length, 0.01f));
  }
  return ToSamples(b, 0.95f);
}

Samples Pickup(const AudioClip& clip) {
  Buffer b(clip);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float second = t >= 0.08f ? 1.0f : 0.0f;  // the coin's two notes
    const float hertz = second > 0.0f ? Note(19) : Note(12);
    const float struck = t - 0.08f * second;
    const float v = (Sine(hertz, t) + 0.3f * Sine(2.0f * hertz, t)) * Strike(struck, 0.003f, 0.09f);
    b.Add(i, v * Fade(t, clip.length, 0.005f));
  }
  return ToSamples(b, 0.7f);
}

Samples Nitro(const AudioClip& clip) {
  constexpr float kTail = 0.3f;
  Buffer b = LoopBuffer(clip, kTail);
  Noise noise(37);
  LowPass low(1800.0f, b.rate);
  LowPass lower(300.0f, b.rate);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float n = noise.Next();
    const float band = low.Next(n) - lower.Next(n);    // a rushing band of noise
    b.Add(i, band * (0.85f + 0.15f * Sine(8.0f, t)));  // the flame's flutter
  }
  FoldTail(b, static_cast<size_t>(kTail * b.rate));
  return ToSamples(b, 0.8f);
}

Samples CountdownBeep(const AudioClip& clip) {
  Buffer b(clip);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float v = Sine(kBeepHertz, t) + 0.2f * Sine(2.0f * kBeepHertz, t);
    b.Add(i, v * Fade(t, clip.length, 0.006f));
  }
  return ToSamples(b, 0.8f);
}

Samples Siren(const AudioClip& clip) {
  Buffer b(clip);
  // One rise and fall per loop; the centre note's cycles and the sweep's
  // fit the loop's whole seconds.
  const float sweep = 1.0f / std::max(clip.length, 0.1f);
  constexpr float kCentre = 950.0f;
  constexpr float kDepth = 300.0f;
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float phase = kTau * (kCentre * t - kDepth / (kTau * sweep) * std::cos(kTau * sweep * t));
    const float v = std::sin(phase) + 0.3f * std::sin(3.0f * phase);
    b.Add(i, v);
  }
  return ToSamples(b, 0.7f);
}

Samples Rain(const AudioClip& clip) {
  constexpr float kTail = 0.5f;
  Buffer b = LoopBuffer(clip, kTail);
  Noise left(41);
  Noise right(43);
  Noise drops(47);
  LowPass leftPass(3500.0f, b.rate);
  LowPass rightPass(3500.0f, b.rate);
  float drop = 0.0f;
  for (size_t i = 0; i < b.frames; ++i) {
    if (drops.Next() > 0.9993f) drop = 0.6f;  // a heavier drop now and then
    drop *= 0.995f;
    const float splash = drop * left.Next();
    b.Add(i, leftPass.Next(left.Next()) + splash, rightPass.Next(right.Next()) + splash);
  }
  FoldTail(b, static_cast<size_t>(kTail * b.rate));
  return ToSamples(b, 0.5f);
}

Samples TownAmbience(const AudioClip& clip) {
  constexpr float kTail = 1.0f;
  Buffer b = LoopBuffer(clip, kTail);
  Noise left(53);
  Noise right(59);
  LowPass leftRumble(120.0f, b.rate);
  LowPass rightRumble(120.0f, b.rate);
  LowPass leftHiss(900.0f, b.rate);
  LowPass rightHiss(900.0f, b.rate);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float swell = 0.7f + 0.3f * Sine(0.1f, t);  // traffic coming and going
    float l = 3.0f * leftRumble.Next(left.Next()) + 0.3f * leftHiss.Next(left.Next());
    float r = 3.0f * rightRumble.Next(right.Next()) + 0.3f * rightHiss.Next(right.Next());
    // A far horn every seven seconds, on alternate sides.
    const float horn = std::fmod(t, 7.0f);
    const float honk = horn < 0.35f ? 0.08f * Sine(392.0f, t) * Fade(horn, 0.35f, 0.05f) : 0.0f;
    const bool onLeft = static_cast<int>(t / 7.0f) % 2 == 0;
    l = l * swell + (onLeft ? honk : honk * 0.4f);
    r = r * swell + (onLeft ? honk * 0.4f : honk);
    b.Add(i, l, r);
  }
  FoldTail(b, static_cast<size_t>(kTail * b.rate));
  return ToSamples(b, 0.45f);
}

Samples UiClick(const AudioClip& clip) {
  Buffer b(clip);
  Noise noise(61);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const float v = (Sine(2000.0f, t) + 0.3f * noise.Next()) * Strike(t, 0.001f, 0.012f);
    b.Add(i, v * Fade(t, clip.length, 0.002f));
  }
  return ToSamples(b, 0.6f);
}

namespace {

struct Piece {
  std::array<std::array<int, 3>, 4> chords;  // semitones from A4, a bar each
  int notesPerBar;
};

// Calm progressions in major keys: I-vi-IV-V, vi-IV-I-V, ii-V-I-vi.
constexpr std::array<Piece, 3> kPieces{{
    {{{{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}}}, 8},
    {{{{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-14, -10, -7}}}, 6},
    {{{{-7, -4, 0}, {-14, -10, -7}, {-9, -5, -2}, {-12, -9, -5}}}, 8},
}};

// A soft pad: the note and a quiet octave, swelling in and out over the bar.
float Pad(float hertz, float t, float bar) {
  const float swell = std::sin(std::numbers::pi_v<float> * t / bar);
  return (Sine(hertz, t) + 0.25f * Sine(2.0f * hertz, t)) * swell * swell;
}

// A plucked note an octave up, struck at 0.
float Pluck(float hertz, float t) {
  if (t < 0.0f) return 0.0f;
  return (Sine(hertz, t) + 0.4f * Sine(2.0f * hertz, t) + 0.15f * Sine(3.0f * hertz, t)) *
         Strike(t, 0.004f, 0.18f);
}

}  // namespace

Samples Music(const AudioClip& clip, int piece) {
  Buffer b(clip);
  const Piece& p = kPieces[static_cast<size_t>(std::clamp(piece, 0, 2))];
  const float bar = clip.length / static_cast<float>(p.chords.size());
  const float step = bar / static_cast<float>(p.notesPerBar);
  for (size_t i = 0; i < b.frames; ++i) {
    const float t = b.Seconds(i);
    const auto index = std::min(static_cast<size_t>(t / bar), p.chords.size() - 1);
    const std::array<int, 3>& chord = p.chords[index];
    const float inBar = t - bar * static_cast<float>(index);
    float pad = 0.0f;
    for (const int note : chord) pad += Pad(Note(note), inBar, bar);
    const int beat = std::min(static_cast<int>(inBar / step), p.notesPerBar - 1);
    const int arp = chord[static_cast<size_t>(beat % 3)] + 12 * (beat / 3 % 2 == 0 ? 1 : 2);
    // The last note of a bar rings out before the next begins.
    const float sinceStruck = inBar - step * static_cast<float>(beat);
    const float pluck = Pluck(Note(arp), sinceStruck) * Fade(inBar, bar, 0.02f);
    const float bass = Sine(Note(chord[0] - 12), inBar) * Fade(inBar, bar, 0.05f);
    const float pan = 0.15f * Sine(1.0f / bar, t);
    b.Add(i, 0.5f * pad + (0.5f - pan) * pluck + 0.4f * bass,
          0.5f * pad + (0.5f + pan) * pluck + 0.4f * bass);
  }
  return ToSamples(b, 0.7f);
}

}  // namespace game::synth
