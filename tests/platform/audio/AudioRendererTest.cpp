// The renderer mixes what a frame lists: levels by volume and bus, the pan
// and roll-off of positional sounds, pitch by resampling, loops, pauses that
// hold a sound in place, and sounds that continue across calls by their id
// without a jump.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioRenderer.h"
#include "platform/audio/MixFrame.h"
#include "tests/platform/audio/MixSignals.h"

namespace {

using platform::AudioBus;
using platform::AudioMix;
using platform::AudioRenderer;
using platform::AudioRolloffMode;
using platform::AudioVoice;
using platform::MixFrame;
using platform::MixFramer;
using platform::Vec3;
using testing_support::CrossingsPerSecond;
using testing_support::Peak;
using testing_support::SineClip;

// Renders hand-made mixes straight through the renderer, without devices or sources, and measures
// the result. A test lists voices in an AudioMix, MixFramer turns it into a MixFrame, and
// AudioRenderer fills interleaved left and right samples from that. The renderer remembers sounds
// by id between calls, so the order of the calls matters: tests that need a fresh start reset the
// renderer, and those about continuity deliberately do not. Roll-off is checked on VoiceGain
// alone, without rendering.
constexpr int kBlock = 882;  // one 0.02 s frame

struct Rendering : ::testing::Test {
  // Adds a looping voice and returns a reference into the mix's list. Adding another voice may
  // move the list, so finish with one reference before calling this again.
  AudioVoice& Voice(std::shared_ptr<platform::AudioClip> clip, uint64_t id = 1) {
    AudioVoice voice;
    voice.id = id;
    voice.clip = std::move(clip);
    voice.loop = true;
    mix.voices.push_back(voice);
    return mix.voices.back();
  }
  // Renders `blocks` calls of `frames` each from the mix as it stands.
  std::vector<float> Render(int blocks = 1, int frames = kBlock) {
    // The mix is read once per Render, so a change to it takes effect at the next Render and not
    // between its blocks.
    framer.Build(mix, *frame);
    std::vector<float> out(static_cast<size_t>(blocks) * frames * 2);
    for (int b = 0; b < blocks; ++b) {
      renderer.Render(*frame, out.data() + static_cast<size_t>(b) * frames * 2, frames);
    }
    return out;
  }

  AudioMix mix;
  MixFramer framer;
  std::unique_ptr<MixFrame> frame = std::make_unique<MixFrame>();
  AudioRenderer renderer;
};

TEST_F(Rendering, AFlatSoundPlaysAtItsVolumeTimesItsBusAndTheListener) {
  struct Case {
    float volume, master, effects, music;
    AudioBus bus;
    float level;
  } cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f, AudioBus::Effects, 0.5f},
      {0.5f, 1.0f, 1.0f, 1.0f, AudioBus::Effects, 0.25f},
      {1.0f, 0.5f, 0.5f, 1.0f, AudioBus::Effects, 0.125f},
      {1.0f, 1.0f, 0.2f, 0.6f, AudioBus::Music, 0.3f},
      {1.0f, 1.0f, 0.0f, 1.0f, AudioBus::Effects, 0.0f},
  };
  // The level is the clip's peak of 0.5 times the voice, master and bus volumes. The third case
  // gives 0.5 x 0.5 x 0.5 = 0.125; the fourth is on the music bus and gives 0.5 x 0.6 = 0.3,
  // whatever the effects volume.
  for (const Case& c : cases) {
    mix = {};
    // The cases reuse id 1, so without a new renderer each would continue the previous sound.
    renderer = {};
    mix.volume = c.master;
    mix.busVolumes = {c.effects, c.music};
    AudioVoice& voice = Voice(SineClip(441.0f, 0.5f, 1.0f));
    voice.volume = c.volume;
    voice.bus = c.bus;
    const std::vector<float> out = Render(3);
    // Measured from the second block on, which keeps the start of the sound out of the result.
    EXPECT_NEAR(Peak(out, 0, kBlock), c.level, 0.002f) << "volume " << c.volume;
    EXPECT_NEAR(Peak(out, 1, kBlock), c.level, 0.002f) << "volume " << c.volume;
  }
}

TEST_F(Rendering, APositionalSoundIsPannedAcrossTheListenersEars) {
  struct Case {
    Vec3 position;
    float yaw;  // of the listener, degrees
    float blend;
    float left, right;
  } cases[] = {
      {{0, 0, 10}, 0.0f, 1.0f, 0.5f, 0.5f},   // ahead: centred
      {{10, 0, 0}, 0.0f, 1.0f, 0.0f, 0.5f},   // to the right
      {{-10, 0, 0}, 0.0f, 1.0f, 0.5f, 0.0f},  // to the left
      {{10, 0, 0}, 90.0f, 1.0f, 0.5f, 0.5f},  // the listener turned to face it
      {{0, 0, 10}, 90.0f, 1.0f, 0.5f, 0.0f},  // turned right: what was ahead is on the left
      {{10, 0, 0}, 0.0f, 0.5f, 0.25f, 0.5f},  // half positional: half the pan
      {{10, 0, 0}, 0.0f, 0.0f, 0.5f, 0.5f},   // flat
  };
  // Panning weakens the far ear and leaves the near one at full level, so a centred sound keeps
  // 0.5 on both sides. At half blend the left ear lies midway between flat 0.5 and panned 0, which
  // is 0.25.
  for (const Case& c : cases) {
    mix = {};
    renderer = {};
    mix.hasListener = true;
    mix.listenerRotation = platform::Euler(0.0f, c.yaw, 0.0f);
    AudioVoice& voice = Voice(SineClip(441.0f, 0.5f, 1.0f));
    voice.spatialBlend = c.blend;
    voice.position = c.position;
    // The sounds are 10 m away, so distance does not lower the levels compared here.
    voice.minDistance = 20.0f;  // no roll-off within
    const std::vector<float> out = Render(3);
    EXPECT_NEAR(Peak(out, 0, kBlock), c.left, 0.003f) << "yaw " << c.yaw << " blend " << c.blend;
    EXPECT_NEAR(Peak(out, 1, kBlock), c.right, 0.003f) << "yaw " << c.yaw << " blend " << c.blend;
  }
}

TEST_F(Rendering, DistanceFadesASoundByItsRolloffBetweenMinimumAndMaximum) {
  struct Case {
    AudioRolloffMode mode;
    float distance;
    float gain;
  } cases[] = {
      // Logarithmic: minDistance / distance, held past the maximum.
      {AudioRolloffMode::Logarithmic, 1.0f, 1.0f},  {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
      {AudioRolloffMode::Logarithmic, 8.0f, 0.25f}, {AudioRolloffMode::Logarithmic, 80.0f, 0.05f},
      {AudioRolloffMode::Linear, 2.0f, 1.0f},       {AudioRolloffMode::Linear, 21.0f, 0.5f},
      {AudioRolloffMode::Linear, 40.0f, 0.0f},      {AudioRolloffMode::Linear, 90.0f, 0.0f},
      {AudioRolloffMode::Custom, 0.0f, 1.0f},       {AudioRolloffMode::Custom, 40.0f, 0.0f},
      {AudioRolloffMode::Custom, 50.0f, 0.0f},
  };
  // With a minimum of 2 and a maximum of 40, logarithmic gives 2 / 8 = 0.25 at 8 m and stays at 2
  // / 40 = 0.05 beyond the maximum. Linear gives (40 - 21) / (40 - 2) = 0.5 at 21 m.
  for (const Case& c : cases) {
    mix = {};
    mix.hasListener = true;
    AudioVoice voice;
    voice.spatialBlend = 1.0f;
    // Straight ahead of the listener, so both ears get the same gain and panning plays no part.
    voice.position = {0.0f, 0.0f, c.distance};
    voice.minDistance = 2.0f;
    voice.maxDistance = 40.0f;
    voice.rolloffMode = c.mode;
    const platform::StereoGain gain = platform::VoiceGain(mix, voice);
    EXPECT_NEAR(gain.left, c.gain, 1e-4f) << static_cast<int>(c.mode) << " at " << c.distance;
    EXPECT_FLOAT_EQ(gain.left, gain.right);
  }
}

TEST_F(Rendering, ACustomCurveSetsTheFadeAndBlendMixesFlatWithPositional) {
  mix.hasListener = true;
  AudioVoice voice;
  voice.spatialBlend = 1.0f;
  voice.rolloffMode = AudioRolloffMode::Custom;
  voice.maxDistance = 70.0f;
  // The eight points are spread evenly from 0 to the maximum distance, here one every 10 m. At 25
  // m the gain lies midway between 1.0 and 0.5.
  voice.customRolloff.gains = {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
  voice.position = {0.0f, 0.0f, 25.0f};  // halfway between the points at 20 and 30 m
  EXPECT_NEAR(platform::VoiceGain(mix, voice).left, 0.75f, 1e-4f);
  // Past the maximum the gain is zero, even though the curve's last point is 0.5.
  voice.position = {0.0f, 0.0f, 80.0f};
  EXPECT_FLOAT_EQ(platform::VoiceGain(mix, voice).left, 0.0f) << "silent past the maximum";
  voice.spatialBlend = 0.25f;
  // Three quarters flat at 1 plus one quarter positional at 0 makes 0.75.
  EXPECT_NEAR(platform::VoiceGain(mix, voice).left, 0.75f, 1e-4f) << "a quarter positional";
}

TEST_F(Rendering, PitchResamplesTheClip) {
  for (const float pitch : {0.5f, 1.0f, 1.5f, 2.0f}) {
    mix = {};
    renderer = {};
    Voice(SineClip(441.0f, 0.5f, 1.0f)).pitch = pitch;
    // Fifty blocks make one second. At pitches above 1 that uses up more than the clip's length,
    // so looping is part of the measurement.
    const std::vector<float> out = Render(50);
    EXPECT_NEAR(CrossingsPerSecond(out, 0, 0, out.size() / 2), 441.0 * pitch, 441.0 * pitch * 0.01)
        << "pitch " << pitch;
  }
  mix = {};
  renderer = {};
  Voice(SineClip(220.5f, 0.5f, 1.0f, 22050));  // a clip at half the rate plays at its own pitch
  const std::vector<float> out = Render(50);
  // A renderer that ignored the clip's own rate would play it twice as fast, at 441.
  EXPECT_NEAR(CrossingsPerSecond(out, 0, 0, out.size() / 2), 220.5, 3.0);
}

TEST_F(Rendering, ASoundContinuesAcrossCallsAsIfRenderedInOne) {
  Voice(SineClip(441.0f, 0.5f, 0.05f));  // loops a few times over the run
  const std::vector<float> whole = Render(1, 20 * kBlock);
  // Only the renderer is reset; the mix stays, so the same voice starts again from the beginning.
  renderer = {};
  std::vector<float> pieces;
  // The sizes range from a single frame to several blocks and add up to 12609 frames, within the
  // 17640 rendered in one go.
  for (const int frames : {1, 882, 735, 1000, 13, 4096, 882, 5000}) {
    const std::vector<float> piece = Render(1, frames);
    pieces.insert(pieces.end(), piece.begin(), piece.end());
  }
  ASSERT_LE(pieces.size(), whole.size());
  for (size_t i = 0; i < pieces.size(); ++i) ASSERT_NEAR(pieces[i], whole[i], 1e-5f) << i;
}

TEST_F(Rendering, AStereoClipPlaysEachChannelOnItsOwnSide) {
  const auto left = SineClip(441.0f, 0.5f, 0.05f);  // loops over the run
  const auto right = SineClip(882.0f, 0.25f, 0.05f);
  auto stereo = std::make_shared<platform::AudioClip>("stereo", 0.05f, platform::kMixRate, 2);
  // Samples alternate left and right. Different pitches and levels on the two sides make a swap or
  // a leak between them show.
  for (size_t i = 0; i < left->samples.size(); ++i) {
    stereo->samples.push_back(left->samples[i]);
    stereo->samples.push_back(right->samples[i]);
  }
  // At 1.5 the renderer has to read between frames, where neighbouring samples belong to the other
  // channel and must not be mixed in.
  for (const float pitch : {1.0f, 1.5f}) {
    renderer = {};
    mix = {};
    Voice(stereo).pitch = pitch;
    const std::vector<float> out = Render(20);
    EXPECT_NEAR(Peak(out, 0), 0.5f, 0.002f) << "pitch " << pitch;
    EXPECT_NEAR(Peak(out, 1), 0.25f, 0.002f) << "pitch " << pitch;
    EXPECT_NEAR(CrossingsPerSecond(out, 0, 0, out.size() / 2), 441.0 * pitch, 5.0 * pitch);
    EXPECT_NEAR(CrossingsPerSecond(out, 1, 0, out.size() / 2), 882.0 * pitch, 9.0 * pitch);
  }
}

TEST_F(Rendering, ASilentSoundMovesOnThroughItsClipAsIfHeard) {
  // A slope, so that any frame read from the wrong place shows.
  auto slope = std::make_shared<platform::AudioClip>("slope", 1.0f, platform::kMixRate, 1);
  // The values run from -11000 to 11049, which fits a 16-bit sample.
  for (int i = 0; i < platform::kMixRate; ++i) slope->samples.push_back(i / 2 - 11000);
  AudioVoice& voice = Voice(slope);
  voice.pitch = 1.3f;
  // Six blocks at pitch 1.3 use about 6880 of the clip's 44100 frames, so the slope is never
  // wrapped around.
  const std::vector<float> heard = Render(6);
  renderer = {};
  mix.voices[0].volume = 0.0f;
  // During these three silent blocks the position has to move on by about 3440 clip frames.
  EXPECT_EQ(Peak(Render(3), 0), 0.0f);
  mix.voices[0].volume = 1.0f;
  const std::vector<float> after = Render(3);
  // Compared with the fourth to sixth blocks of the audible run. The first chunk is left out,
  // since the volume is changing back there.
  for (size_t i = 2 * AudioRenderer::kChunk; i < after.size(); ++i) {
    ASSERT_NEAR(after[i], heard[3 * 2 * kBlock + i], 1e-6f) << i;
  }
}

TEST_F(Rendering, AClipThatDoesNotLoopEndsAndANewVoiceStartsAtItsTime) {
  AudioVoice& once = Voice(SineClip(441.0f, 0.5f, 0.01f));  // 441 frames
  once.loop = false;
  // The clip fills half of this block, and the rest must be silent.
  std::vector<float> out = Render(1);
  EXPECT_GT(Peak(out, 0, 0, 441), 0.4f);
  EXPECT_EQ(Peak(out, 0, 441), 0.0f);
  EXPECT_EQ(Peak(Render(1), 0), 0.0f) << "still listed, it does not start again";

  // A new id makes this a new sound; under id 1 the renderer would go on treating the clip as
  // ended.
  mix = {};
  AudioVoice& late = Voice(SineClip(441.0f, 0.5f, 1.0f), 2);
  late.loop = false;
  // Starting at 0.99 s of a one-second clip leaves 441 frames, so the sound ends at the same frame
  // as the one above.
  late.time = 0.99f;
  out = Render(1);
  EXPECT_GT(Peak(out, 0, 0, 400), 0.4f);
  EXPECT_EQ(Peak(out, 0, 441), 0.0f) << "the last hundredth of its clip";
}

TEST_F(Rendering, APausedMixHoldsItsSoundsInPlaceAndPlaysThemOnAfter) {
  mix.hasListener = true;
  // The two sounds sit on opposite sides, so each channel shows one of them alone. This reference
  // is used only until the second voice is added.
  AudioVoice& game = Voice(SineClip(441.0f, 0.5f, 1.0f));  // on the left only
  game.spatialBlend = 1.0f;
  game.position = {-1.0f, 0.0f, 0.0f};
  AudioVoice& menu = Voice(SineClip(882.0f, 0.25f, 1.0f), 2);  // on the right only
  menu.ignoreListenerPause = true;
  menu.spatialBlend = 1.0f;
  menu.position = {1.0f, 0.0f, 0.0f};
  // Brings both sounds to their level before the pause.
  Render(2);
  mix.paused = true;
  const std::vector<float> pausing = Render(1);
  // A 441 Hz wave takes 100 frames, so this window holds one full period and its peak.
  EXPECT_GT(Peak(pausing, 0, 0, 100), 0.4f) << "no jump to silence";
  EXPECT_LT(Peak(pausing, 0, kBlock - 20), 0.02f) << "faded out by the end of the call";
  const std::vector<float> held = Render(10);
  // Exactly zero: after the fade a paused sound adds nothing at all.
  EXPECT_EQ(Peak(held, 0), 0.0f);
  EXPECT_NEAR(Peak(held, 1), 0.25f, 0.002f) << "the sound that ignores the pause plays on";
  EXPECT_NEAR(CrossingsPerSecond(held, 1, 0, held.size() / 2), 882.0, 9.0);

  mix.paused = false;
  const std::vector<float> resumed = Render(3);
  EXPECT_LT(std::fabs(resumed[0]), 0.01f) << "it comes back in from silence";
  EXPECT_NEAR(Peak(resumed, 0, kBlock), 0.5f, 0.002f);
}

TEST_F(Rendering, AVoiceNoLongerListedFadesOutWithinOneCall) {
  Voice(SineClip(441.0f, 0.5f, 1.0f));
  Render(2);
  // The renderer has to go on playing the sound for one more call although the mix no longer names
  // it.
  mix.voices.clear();
  const std::vector<float> out = Render(1);
  EXPECT_GT(Peak(out, 0, 0, 100), 0.3f) << "no jump to silence";
  EXPECT_LT(Peak(out, 0, kBlock - 20), 0.02f);
  EXPECT_EQ(Peak(Render(1), 0), 0.0f);
}

TEST_F(Rendering, TheSumIsClippedToFullScale) {
  // Four separate ids make four sounds in step, which would add up to 3.6 without the limit.
  for (uint64_t id = 1; id <= 4; ++id) Voice(SineClip(441.0f, 0.9f, 1.0f), id);
  const std::vector<float> out = Render(2);
  EXPECT_FLOAT_EQ(Peak(out, 0), 1.0f);
}

}  // namespace
