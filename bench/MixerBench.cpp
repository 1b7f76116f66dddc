// The mixer's cost: 64 positional looped sources, each at its own pitch and
// place round the listener, rendered a callback's block at a time, against
// copying the same clip samples the block reads.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchRatios.h"
#include "platform/audio/AudioRenderer.h"
#include "platform/audio/MixFrame.h"

namespace {

constexpr int kVoices = 64;
constexpr int kBlock = 1024;  // frames per call, as the SDL device asks

std::shared_ptr<platform::AudioClip> Clip(int index) {
  auto clip = std::make_shared<platform::AudioClip>("voice", 1.0f, platform::kMixRate, 1);
  clip->samples.resize(platform::kMixRate);
  for (size_t i = 0; i < clip->samples.size(); ++i) {
    const double phase = 2.0 * 3.14159265358979 * (110.0 + 7.0 * index) * i / platform::kMixRate;
    clip->samples[i] = static_cast<int16_t>(8000.0 * std::sin(phase));
  }
  return clip;
}

struct Scene {
  Scene() {
    mix.hasListener = true;
    for (int i = 0; i < kVoices; ++i) {
      platform::AudioVoice voice;
      voice.id = static_cast<uint64_t>(i + 1);
      voice.clip = Clip(i);
      voice.loop = true;
      voice.pitch = 0.6f + 0.03f * static_cast<float>(i);
      voice.spatialBlend = 1.0f;
      const float angle = 0.1f * static_cast<float>(i);
      voice.position = {20.0f * std::cos(angle), 0.0f, 20.0f * std::sin(angle)};
      voice.rolloffMode = platform::AudioRolloffMode::Custom;
      voice.maxDistance = 120.0f;
      mix.voices.push_back(voice);
    }
    framer.Build(mix, *frame);
  }

  platform::AudioMix mix;
  platform::MixFramer framer;
  std::unique_ptr<platform::MixFrame> frame = std::make_unique<platform::MixFrame>();
};

void BM_Mix64PositionalSources(benchmark::State& state) {
  Scene scene;
  platform::AudioRenderer renderer;
  std::vector<float> out(static_cast<size_t>(kBlock) * platform::kMixChannels);
  for (auto _ : state) {
    renderer.Render(*scene.frame, out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(BM_Mix64PositionalSources);

// The baseline: each source's block of clip samples copied out, as a mixer
// that did nothing but fetch them would.
void BM_Copy64SourcesSamples(benchmark::State& state) {
  Scene scene;
  std::vector<int16_t> out(static_cast<size_t>(kBlock) * kVoices);
  size_t at = 0;
  for (auto _ : state) {
    for (int v = 0; v < kVoices; ++v) {
      const std::vector<int16_t>& samples = scene.mix.voices[v].clip->samples;
      std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), kBlock,
                  out.begin() + static_cast<std::ptrdiff_t>(v) * kBlock);
    }
    at = (at + kBlock) % (platform::kMixRate - kBlock);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock * kVoices);
}
BENCHMARK(BM_Copy64SourcesSamples);

TC_RATIO_GOAL({"BM_Mix64PositionalSources", "BM_Copy64SourcesSamples", 20.0, false});

}  // namespace
