// The sound manager: the stored background volume, the pool of one-shot
// sources (growth, reuse, dead entries after a scene change), the background
// ambience, the looped sound, and the caller that scene events use.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameTags.h"
#include "core/SaveKeys.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"
#include "world/SoundManagerCaller.h"
#include "world/SoundsManager.h"

namespace {

using game::SoundsManager;
using platform::AudioClip;
using platform::AudioSource;
using platform::Vec3;
namespace keys = game::savekeys;

// Adds audio, the tags and an empty second scene to a harness. The members are initialised before
// the constructor body runs, so the body can use the harness and the scene's builder can count in
// scenesBuilt.
struct Sounds : ::testing::Test {
  Sounds() {
    audio = &h.runtime.AddModule<platform::Audio>(h.runtime);
    game::RegisterGameTags(h.runtime);
    h.runtime.scenes().Register("Next", 5,
                                [this](platform::Runtime&, platform::Scene&) { ++scenesBuilt; });
  }

  SoundsManager& Manager() {
    SoundsManager* manager = SoundsManager::instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  // A dead entry comes back as null and keeps its place, so indexes match the manager's list.
  // Comparing two of these lists shows whether the same sources still stand in the same order.
  std::vector<AudioSource*> Pool() {
    std::vector<AudioSource*> pool;
    for (const auto& entry : Manager().shortClipSource) pool.push_back(entry.get());
    return pool;
  }
  void ChangeScene() {
    // Read before the load, so a second change in the same test waits for its own build and is not
    // satisfied by the first.
    const int before = scenesBuilt;
    ASSERT_TRUE(h.runtime.scenes().LoadScene("Next"));
    ASSERT_TRUE(h.RunUntil([&] { return scenesBuilt > before; }));
    h.RunFrames(1);
  }

  testing_support::Harness h;
  int scenesBuilt = 0;
  platform::Audio* audio = nullptr;
  // At 0.1 s it has ended after the 0.2 s the tests let pass, which frees its source.
  std::shared_ptr<AudioClip> beep = std::make_shared<AudioClip>("Beep", 0.1f);
  std::shared_ptr<AudioClip> wind = std::make_shared<AudioClip>("Wind", 10.0f);
  std::shared_ptr<AudioClip> birds = std::make_shared<AudioClip>("Birds", 12.0f);
};

TEST(SoundsManagerCreation, StartsTheBackgroundVolumeOnlyWhereNoneWasChosen) {
  struct Case {
    const char* what;
    std::optional<float> stored;
    float after;
  };
  // An absent key and a stored 0 must be told apart: the first gets 0.6, while 0 is a choice and
  // stays. A negative value counts as no choice.
  const Case cases[] = {
      {"first run", std::nullopt, 0.6f},
      {"chosen before", 0.3f, 0.3f},
      {"no slider gives this", -1.0f, 0.6f},
      {"music turned off", 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::Harness run;
    // Has to come before the manager is first asked for, because the default is filled in against
    // what the store holds then.
    if (c.stored) run.runtime.save().SetFloat(keys::kBgSoundVolume, *c.stored);
    ASSERT_NE(SoundsManager::instance(), nullptr);
    EXPECT_FLOAT_EQ(run.runtime.save().GetFloat(keys::kBgSoundVolume), c.after);
    EXPECT_FLOAT_EQ(SoundsManager::instance()->GetBGSoundVolume(), c.after);
  }
}

TEST_F(Sounds, OneManagerSurvivesSceneChangesAndALaterOneIsLeftAlone) {
  SoundsManager& first = Manager();
  platform::GameObject& second = h.Create("SecondManager");
  second.AddComponent<SoundsManager>();
  h.RunFrames(1);
  EXPECT_EQ(SoundsManager::instance(), &first);
  EXPECT_TRUE(second.IsAlive()) << "neither registered nor destroyed";
  ChangeScene();
  EXPECT_EQ(SoundsManager::instance(), &first);
}

TEST_F(Sounds, OneShotsGrowThePoolWhileAllAreBusyAndReuseTheFirstFreeSource) {
  // The calls share a frame, so no beep can end between them and each call finds the earlier
  // sources busy.
  for (int i = 0; i < 3; ++i) Manager().PlayOneShotClip(beep);
  const std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 3u) << "three in one frame: each source is busy";
  for (AudioSource* source : pool) {
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->gameObject().name(), "audioSource");
    EXPECT_EQ(source->spatialBlend(), 0.0f);
    EXPECT_EQ(source->maxDistance, 500.0f);
    EXPECT_EQ(source->rolloffMode, platform::AudioRolloffMode::Logarithmic);
  }
  // Twice the beep's length, so all three are free and the next call has a choice; it must take
  // entry 0 and leave entry 1 silent.
  h.RunSeconds(0.2f);
  for (AudioSource* source : pool) EXPECT_FALSE(source->isPlaying());
  Manager().PlayOneShotClip(beep);
  EXPECT_EQ(Pool(), pool) << "no new source";
  EXPECT_TRUE(pool[0]->isPlaying());
  EXPECT_FALSE(pool[1]->isPlaying());
  EXPECT_FALSE(h.log->Contains("Created New source")) << "the flat form says nothing";
}

TEST_F(Sounds, PositionalOneShotsSayWhenTheyAddToAPoolInUse) {
  Manager().PlayOneShotClip(Vec3(1, 2, 3), beep, 40.0f);
  EXPECT_EQ(h.log->Count("Created New source"), 0) << "the first source of an empty pool";
  // The first entry is still busy, so this call adds a second one, and only now is there a pool to
  // add to. With no distance given, the new source gets 100.
  Manager().PlayOneShotClip(Vec3(4, 5, 6), beep);
  EXPECT_EQ(h.log->Count("Created New source"), 1);
  const std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_EQ(pool[0]->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(pool[0]->clip, beep);
  EXPECT_FLOAT_EQ(pool[0]->spatialBlend(), 0.988f);
  EXPECT_EQ(pool[0]->maxDistance, 40.0f);
  EXPECT_EQ(pool[0]->rolloffMode, platform::AudioRolloffMode::Custom);
  EXPECT_EQ(pool[1]->transform().position(), Vec3(4, 5, 6));
  EXPECT_EQ(pool[1]->maxDistance, 100.0f) << "a new source for the nearby form";
  h.RunSeconds(0.2f);
  // Both sources are free again, so entry 0 is moved and reused. Its distance stays 40 rather than
  // 100, and its clip field still holds the beep, though the wind was asked for.
  Manager().PlayOneShotClip(Vec3(7, 8, 9), wind);
  EXPECT_EQ(pool[0]->transform().position(), Vec3(7, 8, 9));
  EXPECT_EQ(pool[0]->maxDistance, 40.0f) << "a reused source keeps its settings";
  EXPECT_EQ(pool[0]->clip, beep);
}

TEST_F(Sounds, AfterASceneChangeAOneShotReplacesTheDeadFirstEntry) {
  for (int i = 0; i < 2; ++i) Manager().PlayOneShotClip(beep);
  ChangeScene();
  // The list keeps its length across the change; the entries are references that turn false when
  // their objects die.
  ASSERT_EQ(Manager().shortClipSource.size(), 2u);
  EXPECT_FALSE(Manager().shortClipSource[0]) << "the sources went with their scene";
  Manager().PlayOneShotClip(Vec3(0.0f), beep, 20.0f);
  const std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 2u);
  ASSERT_NE(pool[0], nullptr);
  EXPECT_TRUE(pool[0]->isPlaying());
  EXPECT_EQ(pool[0]->gameObject().scene(), &h.runtime.scenes().GetActiveScene());
  EXPECT_EQ(pool[1], nullptr) << "only the entry used is replaced";
  EXPECT_EQ(h.log->Count("Created New source"), 1);
}

TEST_F(Sounds, AmbienceStartsOneTaggedLoopPerClipAndASecondCallOnlyResumesThem) {
  // Set before the start, since each source takes its volume from here once; the later 0.9 must
  // not reach the loops already running.
  Manager().SetBGSoundVolume(0.4f);
  Manager().PlayBackGroundAmbiences({wind, birds});
  const std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 2u);
  const std::shared_ptr<AudioClip> clips[] = {wind, birds};
  for (size_t i = 0; i < pool.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(pool[i]->gameObject().CompareTag("BgSound"));
    EXPECT_EQ(pool[i]->clip, clips[i]);
    EXPECT_TRUE(pool[i]->loop);
    EXPECT_TRUE(pool[i]->isPlaying());
    EXPECT_FLOAT_EQ(pool[i]->volume(), 0.4f);
  }
  EXPECT_EQ(h.log->Count("Audio Should Play"), 2);
  Manager().SetBGSoundVolume(0.9f);
  EXPECT_FLOAT_EQ(pool[0]->volume(), 0.4f) << "read once, as the source starts";
  // Moves the loops past 0, so a second call that started them again from the beginning would show
  // in time().
  h.RunFrames(10);
  Manager().PlayBackGroundAmbiences({wind, birds});
  EXPECT_EQ(Pool(), pool);
  EXPECT_GT(pool[0]->time(), 0.0f) << "a playing loop goes on where it is";

  Manager().StopBackGroundAmbiences();
  for (AudioSource* source : pool) EXPECT_FALSE(source->isPlaying());
  Manager().PlayBackGroundAmbiences({wind, birds});
  EXPECT_EQ(Pool(), pool) << "nothing new";
  for (AudioSource* source : pool) EXPECT_TRUE(source->isPlaying());
}

TEST_F(Sounds, AmbienceClearsAPoolLeftByTheLastSceneButNotOneShotsOfThisOne) {
  Manager().PlayOneShotClip(beep);
  ChangeScene();
  // Entry 0 died with its scene, so the old pool is dropped and the ambience begins a new one of a
  // single source.
  Manager().PlayBackGroundAmbiences({wind});
  std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_TRUE(pool[0]->gameObject().CompareTag("BgSound"));
  EXPECT_EQ(pool[0]->clip, wind);

  ChangeScene();
  Manager().PlayOneShotClip(beep);
  // The beep has just replaced the dead entry 0, so the pool now starts with a live source of this
  // scene and the call adds nothing.
  Manager().PlayBackGroundAmbiences({wind});
  pool = Pool();
  ASSERT_EQ(pool.size(), 1u) << "one-shots came first in this scene: no ambience";
  EXPECT_FALSE(pool[0]->gameObject().CompareTag("BgSound"));
  Manager().StopBackGroundAmbiences();
  EXPECT_TRUE(pool[0]->isPlaying()) << "stopping leaves untagged sources alone";
}

TEST_F(Sounds, StoppingTheAmbienceOfAnEndedPoolDoesNothing) {
  Manager().PlayBackGroundAmbiences({wind});
  ChangeScene();
  // The pool still has its one entry, but the source is dead, so stopping has to pass over it
  // without an error.
  Manager().StopBackGroundAmbiences();
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(Sounds, TheLoopedSoundStartsOnItsOwnObjectAndStopsWithIt) {
  Manager().PlayOrStoploopedSound(Vec3(0.0f), wind, false, 0.7f);  // none yet: nothing
  Manager().PlayOrStoploopedSound(Vec3(1, 0, 0), wind, true, 0.7f);
  platform::GameObject* looped = Manager().loopedAudioSource.get();
  ASSERT_NE(looped, nullptr);
  const AudioSource* source = looped->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(looped->name(), "audioSource");
  EXPECT_EQ(looped->transform().position(), Vec3(1, 0, 0));
  EXPECT_TRUE(source->loop);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0.7f);
  EXPECT_TRUE(Manager().shortClipSource.empty()) << "not one of the pool";
  Manager().PlayOrStoploopedSound(Vec3(0.0f), wind, false, 0.7f);
  EXPECT_FALSE(looped->IsAlive());
  EXPECT_TRUE(h.log->ErrorLines().empty());
}

TEST_F(Sounds, TheVolumesAreStoredUnderTheirKeys) {
  // Two different values, so swapped keys would fail.
  Manager().SetBGSoundVolume(0.25f);
  Manager().SoundVolumeSlider(0.75f);
  EXPECT_FLOAT_EQ(h.runtime.save().GetFloat(keys::kBgSoundVolume), 0.25f);
  EXPECT_FLOAT_EQ(h.runtime.save().GetFloat(keys::kSoundVolume), 0.75f);
}

// The screens' clicks play on a paused game, where the pause panel is.
TEST_F(Sounds, FlatOneShotsPlayThroughThePauseAndPositionalOnesHold) {
  audio->PauseAll();
  Manager().PlayOneShotClip(beep);
  Manager().PlayOneShotClip(Vec3(0.0f), beep, 20.0f);
  // Long enough for the beep to end if its source runs. A held source makes no progress and still
  // counts as playing, so the two forms give opposite answers.
  h.RunSeconds(0.2f);
  const std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 2u);
  EXPECT_FALSE(pool[0]->isPlaying()) << "the click is over";
  EXPECT_TRUE(pool[1]->isPlaying()) << "held by the pause";
}

TEST_F(Sounds, TheCallerPlaysShortDistanceSoundsAtItsLocalPosition) {
  platform::GameObject& parent = h.Create("Parent");
  parent.transform().SetPosition(Vec3(100, 0, 0));
  platform::GameObject& child = h.Create("Child", &parent.transform());
  // The child's world position is (101, 2, 3), so the expected (1, 2, 3) can only come from the
  // local one.
  child.transform().SetLocalPosition(Vec3(1, 2, 3));
  auto& caller = child.AddComponent<game::SoundManagerCaller>();
  caller.PlayOnShotAudioShortDistance(beep);
  const std::vector<AudioSource*> pool = Pool();
  ASSERT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool[0]->transform().position(), Vec3(1, 2, 3)) << "the local position, as a world one";
  EXPECT_EQ(pool[0]->maxDistance, 20.0f);
  caller.PlayOneShotAudioClip(beep);
  EXPECT_EQ(Pool().size(), 2u);
  // Entry 0 holds a live one-shot, so this adds nothing, and the stop then finds no tagged source.
  Manager().PlayBackGroundAmbiences({});
  caller.StopBackgroundSounds();
  EXPECT_TRUE(Pool()[0]->isPlaying()) << "no ambience to stop";
}

}  // namespace
