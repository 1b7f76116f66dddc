// The game's own sounds: every clip of the catalogue is made on first use,
// the same each time, at its length and format; loops wrap without a jump,
// one-shots begin and end at rest, the music is made of notes. The stored
// effects volume reaches the mixer's effects bus, and background sources play
// on the music bus.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/GameTags.h"
#include "core/SaveKeys.h"
#include "platform/assets/AssetLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collision.h"
#include "platform/save/SaveStore.h"
#include "scenes/Catalogue.h"
#include "scenes/sounds/GameSounds.h"
#include "scenes/vehicles/VehicleSounds.h"
#include "tests/support/Harness.h"

namespace {

using platform::AudioClip;

struct Clips : ::testing::Test {
  Clips() : assets(h.runtime.AddModule<platform::AssetLoader>(h.runtime)) {
    catalogue = game::RegisterContent(assets);
  }

  struct Named {
    std::shared_ptr<AudioClip> clip;
    bool loops;
  };
  std::vector<Named> All() const {
    const game::SoundsData& s = catalogue->audioClipsData;
    std::vector<Named> all{{s.rainSound, true},      {s.engineLoop, true}, {s.tyreSqueal, true},
                           {s.crash, false},         {s.pickup, false},    {s.nitro, true},
                           {s.countdownBeep, false}, {s.siren, true},      {s.townAmbience, true},
                           {s.uiClick, false}};
    for (const auto& music : s.backgroundClips) all.push_back({music, true});
    return all;
  }

  testing_support::Harness h;
  platform::AssetLoader& assets;
  std::shared_ptr<game::GameDataManager> catalogue;
};

int Step(const std::vector<int16_t>& s, size_t channels, size_t from, size_t to) {
  return std::abs(static_cast<int>(s[to * channels]) - static_cast<int>(s[from * channels]));
}

TEST_F(Clips, EveryClipIsMadeOnFirstUseTheSameEachTimeAtItsLengthAndFormat) {
  for (const Named& named : All()) {
    AudioClip& clip = *named.clip;
    SCOPED_TRACE(clip.name);
    EXPECT_TRUE(clip.samples.empty()) << "nothing is made until a device needs it";
    clip.LoadSamples();
    EXPECT_EQ(clip.frameCount(), static_cast<size_t>(clip.length * clip.frequency));
    EXPECT_EQ(clip.samples.size() % clip.channels, 0u);
    int peak = 0;
    for (const int16_t v : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << "it sounds";
    const std::vector<int16_t> first = clip.samples;
    clip.samples.clear();
    clip.LoadSamples();
    EXPECT_EQ(clip.samples, first) << "deterministic";
  }
}

TEST_F(Clips, LoopsWrapWithoutAJumpAndOneShotsBeginAndEndAtRest) {
  for (const Named& named : All()) {
    AudioClip& clip = *named.clip;
    SCOPED_TRACE(clip.name);
    clip.LoadSamples();
    const size_t channels = static_cast<size_t>(clip.channels);
    const size_t frames = clip.frameCount();
    const std::vector<int16_t>& s = clip.samples;
    if (named.loops) {
      int largest = 0;
      for (size_t i = 1; i < frames; ++i) largest = std::max(largest, Step(s, channels, i - 1, i));
      EXPECT_LE(std::abs(static_cast<int>(s[(frames - 1) * channels]) - s[0]), largest)
          << "the wrap is no bigger a step than any within the loop";
    } else {
      EXPECT_LT(std::abs(static_cast<int>(s.front())), 330) << "starts at rest";
      EXPECT_LT(std::abs(static_cast<int>(s[(frames - 1) * channels])), 330) << "ends at rest";
    }
  }
}

// The strength of `hertz` in the left channel over the first `seconds`.
double Strength(const AudioClip& clip, double hertz, double seconds) {
  const size_t frames = static_cast<size_t>(seconds * clip.frequency);
  std::complex<double> sum = 0.0;
  for (size_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * std::numbers::pi * hertz * static_cast<double>(i) / clip.frequency;
    sum += static_cast<double>(clip.samples[i * clip.channels]) * std::polar(1.0, phase);
  }
  return std::abs(sum) / static_cast<double>(frames);
}

TEST_F(Clips, TheMusicIsMadeOfNotesNotNoise) {
  for (const auto& music : catalogue->audioClipsData.backgroundClips) {
    SCOPED_TRACE(music->name);
    music->LoadSamples();
    EXPECT_EQ(music->channels, 2);
    const double bar = music->length / 4.0;
    // The strongest of the equal-tempered notes of the first bar against the
    // strongest a quarter tone between them.
    double onNotes = 0.0;
    double between = 0.0;
    for (int n = -33; n < 15; ++n) {
      const double note = 440.0 * std::pow(2.0, n / 12.0);
      onNotes = std::max(onNotes, Strength(*music, note, bar));
      between = std::max(between, Strength(*music, note * std::pow(2.0, 0.5 / 12.0), bar));
    }
    EXPECT_GT(onNotes, 4.0 * between);
  }
}

TEST(GameSounds, TheStoredEffectsVolumeReachesItsBusAndBackgroundSourcesPlayMusic) {
  testing_support::Harness h;
  game::RegisterGameTags(h.runtime);
  auto& audio = h.runtime.AddModule<platform::Audio>(h.runtime);
  h.runtime.AddModule<game::GameSounds>(h.runtime, game::SoundsData{});
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(audio.busVolume(platform::AudioBus::Music), 1.0f) << "sources carry it";
  EXPECT_FLOAT_EQ(audio.busVolume(platform::AudioBus::Effects), 1.0f);

  h.runtime.save().SetFloat(game::savekeys::kBgSoundVolume, 0.25f);
  h.runtime.save().SetFloat(game::savekeys::kSoundVolume, 0.5f);
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(audio.busVolume(platform::AudioBus::Music), 1.0f) << "not applied twice";
  EXPECT_FLOAT_EQ(audio.busVolume(platform::AudioBus::Effects), 0.5f) << "the next frame";

  h.runtime.save().SetFloat(game::savekeys::kSoundVolume, 7.0f);
  h.RunFrames(3);
  EXPECT_FLOAT_EQ(audio.busVolume(platform::AudioBus::Effects), 1.0f) << "brought into range";
  EXPECT_EQ(h.log->ErrorLines().size(), 1u) << "said once, not every frame";
  EXPECT_EQ(audio.musicTag(), game::tags::kBgSound);
}

}  // namespace

namespace {

// Keeps what the latest mix held.
class CapturingDevice : public platform::AudioDevice {
 public:
  void Mix(const platform::AudioMix& mix, float) override { voices = mix.voices; }
  std::vector<platform::AudioVoice> voices;
};

TEST(VehicleSounds, AHitSoundsACrashAsLoudAsTheImpactOncePerHit) {
  testing_support::Harness h;
  game::RegisterGameTags(h.runtime);
  auto device = std::make_unique<CapturingDevice>();
  CapturingDevice& heard = *device;
  h.runtime.AddModule<platform::Audio>(h.runtime, std::move(device));
  game::SoundsData clips;
  clips.crash = std::make_shared<AudioClip>("Crash", 0.8f, 44100, 1);
  h.runtime.AddModule<game::GameSounds>(h.runtime, clips);
  platform::GameObject& car = h.Create("Car");
  game::AddVehicleSounds(h.runtime, car);
  auto* sounds = car.GetComponent<game::VehicleSounds>();
  ASSERT_NE(sounds, nullptr);
  h.RunFrames(1);

  struct Case {
    float speed;   // m/s into the hit
    float wait;    // s since the case before
    int voices;    // crashes sounding after it
    float volume;  // of the newest
  } cases[] = {
      {1.0f, 0.0f, 0, 0.0f},    // a touch
      {7.5f, 0.0f, 1, 0.35f},   // half of the loudest, at a computer car's loudness
      {15.0f, 0.1f, 1, 0.35f},  // the same hit's other part: no second crash
      {30.0f, 0.4f, 2, 0.7f},   // a new hit, as loud as a crash gets
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    h.RunSeconds(c.wait);
    platform::Collision hit;
    hit.relativeVelocity = {0.0f, 0.0f, -c.speed};
    hit.contactCount = 1;
    hit.contacts[0].normal = {0.0f, 0.0f, 1.0f};
    sounds->OnImpact(hit);
    h.RunFrames(1);
    ASSERT_EQ(static_cast<int>(heard.voices.size()), c.voices);
    if (c.voices > 0) {
      EXPECT_NEAR(heard.voices.back().volume, c.volume, 1e-4f);
    }
  }
}

}  // namespace
