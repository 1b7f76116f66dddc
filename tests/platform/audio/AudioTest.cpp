// Sources play on real time in the mixer: pausing all audio holds every
// sound where it is, clips that do not loop end, one-shots overlap, volumes
// stay in [0, 1].

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"

namespace {

using platform::Audio;
using platform::AudioClip;
using platform::AudioListener;
using platform::AudioSource;
using platform::NullAudioDevice;

// Frames of a quarter second keep every sum exact.
struct Mixer : ::testing::Test {
  Mixer() : audio(h.runtime.AddModule<Audio>(h.runtime)) { h.frameSeconds = 0.25f; }

  // A name and a length are enough here: the tests read times, voice counts and error lines, so no
  // samples are filled in.
  std::shared_ptr<AudioClip> Clip(const char* name, float seconds) {
    return std::make_shared<AudioClip>(name, seconds);
  }
  // With no clip given the source can still sound through PlayOneShot, which takes its own clip.
  AudioSource& Source(const char* name, std::shared_ptr<AudioClip> clip = nullptr) {
    auto& source = h.Create(name).AddComponent<AudioSource>();
    source.clip = std::move(clip);
    return source;
  }
  // A cast to a reference throws when the device is of another type, so a test fails at once
  // instead of reading counts from the wrong object.
  const NullAudioDevice& device() const { return dynamic_cast<NullAudioDevice&>(audio.device()); }

  // Must stay declared before audio: members are initialised in this order, and audio is bound to
  // a module added to h.runtime.
  testing_support::Harness h;
  Audio& audio;
};

// Both clips last 1 s, so four frames of 0.25 s reach the end. The one that does not loop stops
// there and its time returns to 0. The loop carries on, and the fifth frame takes it from 1.0 to
// 1.25, which wraps to 0.25.
TEST_F(Mixer, AClipThatDoesNotLoopEndsAndALoopWrapsAround) {
  AudioSource& once = Source("Once", Clip("horn", 1.0f));
  AudioSource& looped = Source("Rain", Clip("rain", 1.0f));
  looped.loop = true;
  once.Play();
  looped.Play();

  h.RunFrames(3);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_FLOAT_EQ(once.time(), 0.75f);
  h.RunFrames(1);
  EXPECT_FALSE(once.isPlaying()) << "at its end";
  EXPECT_FLOAT_EQ(once.time(), 0.0f);
  h.RunFrames(1);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_FLOAT_EQ(looped.time(), 0.25f);
  // The ended clip has given up its voice; the loop holds the one that is left.
  EXPECT_EQ(device().voiceCount(), 1u);
}

TEST_F(Mixer, PauseAllHoldsEverySoundAndResumeAllContinuesIt) {
  AudioSource& engine = Source("Engine", Clip("engine", 10.0f));
  AudioSource& siren = Source("Siren", Clip("siren", 10.0f));
  engine.Play();
  h.RunFrames(2);
  siren.Play();
  // Half a second long and started one frame before the pause, so exactly one more frame is left
  // of it when sound resumes.
  siren.PlayOneShot(Clip("crash", 0.5f));
  h.RunFrames(1);
  ASSERT_FLOAT_EQ(engine.time(), 0.75f);

  audio.PauseAll();
  h.runtime.clock().timeScale = 0.001f;  // how the game pauses
  // Eight frames are 2 s, long enough to end the crash if the pause did not hold it.
  h.RunFrames(8);
  EXPECT_TRUE(audio.isPaused());
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_FLOAT_EQ(engine.time(), 0.75f);
  EXPECT_FLOAT_EQ(siren.time(), 0.25f);
  EXPECT_TRUE(engine.isPlaying()) << "paused sounds still play; they hold";
  // The device's own count stops too: it holds the three frames before the pause, 3 * 0.25.
  EXPECT_DOUBLE_EQ(device().secondsPlayed(), 0.75);
  EXPECT_EQ(device().voiceCount(), 3u);

  // The pause was set through the module and is lifted through the listener, so both must work on
  // the same state. The time scale stays at 0.001, yet the engine gains a full 0.25 s in the next
  // frame.
  AudioListener::SetPause(false);
  h.RunFrames(1);
  EXPECT_FLOAT_EQ(engine.time(), 1.0f) << "real time, whatever the time scale";
  EXPECT_FLOAT_EQ(siren.time(), 0.5f);
  EXPECT_EQ(device().voiceCount(), 2u) << "the crash ended after its half second";
}

// Both sources start before the pause and run for four frames. The flagged one gets 4 * 0.25 = 1 s
// further while the other stays at 0.
TEST_F(Mixer, ASourceThatIgnoresThePausePlaysOnWhileTheOthersHold) {
  AudioSource& engine = Source("Engine", Clip("engine", 10.0f));
  AudioSource& counting = Source("Counting", Clip("count", 10.0f));
  counting.ignoreListenerPause = true;
  engine.Play();
  counting.Play();
  audio.PauseAll();
  h.RunFrames(4);
  EXPECT_FLOAT_EQ(engine.time(), 0.0f);
  EXPECT_FLOAT_EQ(counting.time(), 1.0f);
}

TEST_F(Mixer, OneShotsOverlapWithoutChangingTheClip) {
  AudioSource& source = Source("audioSource");
  auto coin = Clip("coin", 0.5f);
  source.PlayOneShot(coin);
  source.PlayOneShot(Clip("whoosh", 1.0f), 0.5f);
  EXPECT_TRUE(source.isPlaying());
  // The one-shots count as playing without being stored as the source's clip.
  EXPECT_EQ(source.clip, nullptr);
  h.RunFrames(1);
  EXPECT_EQ(device().voiceCount(), 2u);

  // The second frame brings the coin to its 0.5 s, while the whoosh has half of its 1 s left.
  h.RunFrames(1);
  EXPECT_TRUE(source.isPlaying()) << "the longer one still sounds";
  EXPECT_EQ(device().voiceCount(), 1u);
  h.RunFrames(2);
  EXPECT_FALSE(source.isPlaying()) << "so a pool may use this source again";

  source.PlayOneShot(coin);
  source.Pause();
  // These frames last 1 s, twice the coin's length. Had it run on during the pause, UnPause would
  // find nothing left to play.
  h.RunFrames(4);
  // Pausing the source itself makes isPlaying false, unlike PauseAll, under which a held sound
  // still reports true.
  EXPECT_FALSE(source.isPlaying());
  source.UnPause();
  EXPECT_TRUE(source.isPlaying()) << "a one-shot pauses with its source";
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(Mixer, VolumesAreClampedToZeroOne) {
  struct Case {
    float set, expected;
  };
  const Case cases[] = {{0.6f, 0.6f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}};
  AudioSource& source = Source("Music");
  for (const Case& c : cases) {
    source.SetVolume(c.set);
    EXPECT_FLOAT_EQ(source.volume(), c.expected) << c.set;
    AudioListener::SetVolume(c.set);
    EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected) << c.set;
  }
  source.SetSpatialBlend(0.988f);
  EXPECT_FLOAT_EQ(source.spatialBlend(), 0.988f);
  source.SetSpatialBlend(4.0f);
  EXPECT_FLOAT_EQ(source.spatialBlend(), 1.0f);
}

TEST_F(Mixer, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
  AudioSource* source = nullptr;
  {
    // The helper assigns the clip after AddComponent has returned, and loop is set later still.
    // The scope keeps the object under construction until both are in place, so the source can
    // start with them and no call to Play.
    platform::Runtime::BuildScope scope(h.runtime);
    source = &Source("Ambience", Clip("birds", 5.0f));
    source->loop = true;
  }
  EXPECT_TRUE(source->isPlaying());
  h.RunFrames(1);
  // Deactivation stops the sound rather than pausing it: time falls back to 0, and activating the
  // object again starts the clip afresh.
  source->gameObject().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.0f);
  source->gameObject().SetActive(true);
  EXPECT_TRUE(source->isPlaying());

  AudioSource& silent = Source("audioSource");
  EXPECT_FALSE(silent.isPlaying()) << "no clip: nothing to play on awake";
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

// Each refused call adds one line, in the order of the calls, and plays nothing. The clip is set
// before the source is disabled, so the last line names the inactive source and not a missing
// clip.
TEST_F(Mixer, PlayingWhatCannotPlayGetsAnErrorLine) {
  AudioSource& source = Source("Horn");
  source.Play();
  source.PlayOneShot(Clip("empty", 0.0f));
  source.clip = Clip("beep", 1.0f);
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(h.log->ErrorLines(),
            (std::vector<std::string>{
                "AudioSource \"Horn\" has no clip; Play ignored",
                "AudioSource \"Horn\" has the empty clip \"empty\"; PlayOneShot ignored",
                "AudioSource \"Horn\" is not active; Play ignored"}));
}

}  // namespace
