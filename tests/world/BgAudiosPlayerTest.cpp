// The background player: one of its clips at random on its own source, from
// a stream of its own, so the run's draws that follow stay where they were.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "tests/support/Harness.h"
#include "world/BgAudiosPlayer.h"

namespace {

using platform::AudioClip;

// The runtime and the generator that the first test compares it with both take this seed, so their
// first draws agree as long as nothing has drawn from the runtime's own stream.
constexpr uint64_t kSeed = 7;

struct BgPlayer : ::testing::Test {
  BgPlayer() { h.runtime.AddModule<platform::Audio>(h.runtime); }

  game::BgAudiosPlayer& Build(std::vector<std::shared_ptr<AudioClip>> clips) {
    // The scope holds back activation until it closes, so the player already has its clips and its
    // source when it wakes.
    platform::Runtime::BuildScope scope(h.runtime);
    platform::GameObject& object = h.Create("Music");
    auto& source = object.AddComponent<platform::AudioSource>();
    // Sound at the first frame must come from the player's own choice, not from the source
    // starting itself.
    source.playOnAwake = false;
    auto& player = object.AddComponent<game::BgAudiosPlayer>();
    player.bgSoundsClips = std::move(clips);
    player.audio = &source;
    return player;
  }

  testing_support::Harness h{platform::RuntimeSettings{.randomSeed = kSeed}};
};

TEST_F(BgPlayer, PlaysOneOfItsClipsAtTheFirstFrameWithoutMovingTheRunsDraws) {
  const std::vector<std::shared_ptr<AudioClip>> clips = {
      std::make_shared<AudioClip>("One", 30.0f), std::make_shared<AudioClip>("Two", 30.0f),
      std::make_shared<AudioClip>("Three", 30.0f)};
  game::BgAudiosPlayer& player = Build(clips);
  h.RunFrames(1);
  ASSERT_GE(player.audioClipIndex, 0);
  ASSERT_LT(player.audioClipIndex, 3);
  EXPECT_EQ(player.audio->clip, clips[static_cast<size_t>(player.audioClipIndex)]);
  EXPECT_TRUE(player.audio->isPlaying());
  // A fresh generator gives the first draw of the seed. The run's next draw equals it only if
  // picking a clip took nothing from that stream.
  platform::Random untouched(kSeed);
  EXPECT_EQ(h.runtime.random().Range(0, 1000000), untouched.Range(0, 1000000));
}

TEST_F(BgPlayer, WithoutClipsPlaysNothing) {
  game::BgAudiosPlayer& player = Build({});
  h.RunFrames(1);
  EXPECT_FALSE(player.audio->isPlaying());
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

}  // namespace
