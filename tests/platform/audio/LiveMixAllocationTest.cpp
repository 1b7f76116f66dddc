// The audio callback allocates nothing: sounds starting, playing on with
// new gains and pitch, pausing, looping and ending are all mixed from the
// voice slots made beforehand. Every heap allocation of this program is
// counted.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/audio/LiveMix.h"
#include "tests/platform/audio/MixSignals.h"

namespace {

std::atomic<int64_t> gAllocations{0};

void* Counted(std::size_t size) {
  ++gAllocations;
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  return Counted(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
  return Counted(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
  std::free(memory);
}

namespace {

using platform::AudioMix;
using platform::AudioVoice;

TEST(LiveMix, TheCallbackAllocatesNothing) {
  auto live = std::make_unique<platform::LiveMix>();
  auto engine = testing_support::SineClip(110.0f, 0.3f, 0.5f);
  auto beep = testing_support::SineClip(880.0f, 0.3f, 0.05f);
  std::vector<float> out(2 * 1024);
  AudioMix mix;
  mix.hasListener = true;
  mix.voices.reserve(200);
  int64_t allocations = 0;
  for (int frame = 0; frame < 300; ++frame) {
    mix.voices.clear();
    AudioVoice voice;
    voice.id = 1;
    voice.clip = engine;
    voice.loop = true;
    voice.pitch = 0.5f + frame * 0.01f;
    voice.spatialBlend = 1.0f;
    voice.position = {static_cast<float>(frame % 20) - 10.0f, 0.0f, 5.0f};
    mix.voices.push_back(voice);
    for (uint64_t shot = 0; shot < 150; ++shot) {  // more than there are slots
      voice.id = 100 + frame / 10 * 200 + shot;    // new ones every tenth frame
      voice.clip = beep;
      voice.loop = false;
      mix.voices.push_back(voice);
    }
    mix.paused = frame % 50 > 40;
    live->Publish(mix);
    const int64_t before = gAllocations.load();
    live->Fill(out.data(), 256 + frame % 768);
    live->Fill(out.data(), 512);  // twice on the same mix: nothing new came
    allocations += gAllocations.load() - before;
  }
  EXPECT_EQ(allocations, 0);
  EXPECT_GT(gAllocations.load(), 0) << "the counting itself works";
}

}  // namespace
