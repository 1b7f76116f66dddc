// The real scenes' light, weather and sounds: the gameplay scene's day and
// night cycle drives its sun over the town's materials and brings the rain
// above the player's car, with its sound and wet roads; the scenes play their
// music and ambience at the stored volume, and their buttons click.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "content/DataLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "scenes/GameSetup.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/start/StartScene.h"
#include "tests/support/GamePlaySession.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"
#include "world/BgAudiosPlayer.h"
#include "world/DayNightCycle.h"
#include "world/RainAssistant.h"
#include "world/SoundsManager.h"
#include "world/WetRoads.h"

namespace {

using platform::AudioSource;
using platform::GameObject;
using platform::Vec3;

// Plays the gameplay scene in a full session and checks what its day and night cycle and its sound
// manager do to the world. The fixture waits for the player's car and hands each of its tests the
// scene's cycle, which they read or set by hand before running frames and following the effect to
// the sun, the rain and the roads. Expected clips and materials come from the loaded catalogue, so
// the checks compare against the content the game itself uses. The last test needs no gameplay
// session and sets up a separate game for each scene it enters.
struct GamePlayLightAndSound : testing_support::GamePlaySession {
  void SetUp() override {
    Open(-1);
    ASSERT_TRUE(h.RunUntil([&] { return Player() != nullptr; }));
    // The sun must already have begun to fall when the tests read it, but only a little, so this
    // count stays small.
    h.RunFrames(5);
    cycle = h.runtime.FindObjectOfType<game::DayNightCycle>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use `cycle` without
    // checking it again.
    ASSERT_NE(cycle, nullptr);
  }
  const game::GameDataManager& Catalogue() const {
    return *game::DataLoader::instance()->dataManager;
  }

  // Borrowed from the open scene; null until SetUp has found it.
  game::DayNightCycle* cycle = nullptr;
};

TEST_F(GamePlayLightAndSound, TheCycleDrivesTheScenesSunOverTheTownsMaterials) {
  GameObject* sunObject = h.runtime.Find("Sun");
  ASSERT_NE(sunObject, nullptr);
  EXPECT_EQ(cycle->sun.get(), sunObject->GetComponent<platform::Light>());
  const auto& town = Catalogue().daylight.tintedMaterials;
  ASSERT_FALSE(town.empty());
  // Fatal, and ahead of the comparison below, because std::equal reads as many entries from the
  // cycle's list as the town has.
  ASSERT_GT(cycle->objectsMaterials.size(), town.size()) << "the town's, then the props'";
  EXPECT_TRUE(std::equal(town.begin(), town.end(), cycle->objectsMaterials.begin()));
  EXPECT_EQ(cycle->objectsMaterials.back()->name, "Cone");
  EXPECT_FALSE(cycle->nightState) << "play starts in the day, the light falling";
  EXPECT_LT(cycle->sunLightIntensity, 1.0f);
  // With the line above this allows 0.9 to 1.0, both excluded: the cycle has moved, yet is nowhere
  // near dusk.
  EXPECT_GT(cycle->sunLightIntensity, 0.9f);
  EXPECT_FLOAT_EQ(cycle->sun->intensity, cycle->sunLightIntensity);
  for (const auto& material : cycle->objectsMaterials) {
    EXPECT_NE(material->mainTexture, nullptr) << material->name << ": its look is in its texture";
  }
  ExpectNoErrors();
}

TEST_F(GamePlayLightAndSound, DuskBringsRainAboveTheCarWithItsSoundAndWetRoads) {
  // Puts the light straight at the dusk threshold instead of waiting for it to fall; the frames
  // that follow let the cycle see it and turn to night.
  cycle->sunLightIntensity = game::DayNightCycle::kDusk;
  cycle->speed = 0.0f;  // it stays dusk
  h.RunFrames(3);
  ASSERT_TRUE(cycle->nightState);
  GameObject* rain = cycle->rainObj.Object();
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->transform().parent(), &Player()->transform()) << "hung on the car at first";
  EXPECT_NE(rain->GetComponent<game::RainAssistant>(), nullptr);
  game::SoundsManager* sounds = game::SoundsManager::instance();
  ASSERT_TRUE(sounds && sounds->loopedAudioSource);
  const AudioSource* rainSound = sounds->loopedAudioSource->GetComponent<AudioSource>();
  EXPECT_EQ(rainSound->clip, Catalogue().audioClipsData.rainSound);
  EXPECT_TRUE(rainSound->isPlaying());

  // The extra 0.1 s carries the run past the moment the rain leaves the car, whatever the frame
  // step rounds to.
  h.RunSeconds(game::RainAssistant::kSecondsOnTheCar + 0.1f);
  EXPECT_EQ(rain->transform().parent(), nullptr);
  // Read after the run, so the rain is compared with where the car is now.
  const Vec3 car = Player()->transform().position();
  EXPECT_NEAR(rain->transform().position().x, car.x, 0.5f);
  EXPECT_NEAR(rain->transform().position().z, car.z, 0.5f);
  EXPECT_GT(rain->transform().position().y, car.y + 5.0f);

  auto* wet = h.runtime.FindObjectOfType<game::WetRoads>();
  ASSERT_NE(wet, nullptr);
  // Some rain has already fallen by here, so a further full wetting time is enough to reach the
  // final gloss exactly.
  h.RunSeconds(wet->secondsToWet);
  const auto& asphalt = Catalogue().daylight.roadMaterials.front();
  EXPECT_FLOAT_EQ(asphalt->GetFloat(platform::Material::kGlossiness), wet->wetGlossiness);
  ExpectNoErrors();
}

TEST_F(GamePlayLightAndSound, MusicAndTheTownsAmbiencePlayAtTheStoredVolume) {
  game::SoundsManager* sounds = game::SoundsManager::instance();
  ASSERT_NE(sounds, nullptr);
  const float volume = sounds->GetBGSoundVolume();
  EXPECT_FLOAT_EQ(volume, 0.6f) << "a fresh save";
  ASSERT_FALSE(sounds->shortClipSource.empty());
  const AudioSource* ambience = sounds->shortClipSource.front().get();
  ASSERT_NE(ambience, nullptr);
  EXPECT_TRUE(ambience->gameObject().CompareTag("BgSound"));
  EXPECT_EQ(ambience->clip, Catalogue().audioClipsData.townAmbience);
  EXPECT_TRUE(ambience->isPlaying() && ambience->loop);
  EXPECT_FLOAT_EQ(ambience->volume(), volume);

  const auto* music = h.runtime.FindObjectOfType<game::BgAudiosPlayer>();
  ASSERT_TRUE(music && music->audio);
  const auto& clips = Catalogue().audioClipsData.backgroundClips;
  // Any of the background clips may be the one playing, so the test asks only that it is in the
  // list.
  EXPECT_NE(std::find(clips.begin(), clips.end(), music->audio->clip), clips.end());
  EXPECT_TRUE(music->audio->isPlaying());
  EXPECT_FLOAT_EQ(music->audio->volume(), volume);
  ExpectNoErrors();
}

TEST_F(GamePlayLightAndSound, TheOverlaysButtonsClick) {
  GameObject* pause = h.runtime.Find("PauseButton");
  ASSERT_NE(pause, nullptr);
  game::SoundsManager* sounds = game::SoundsManager::instance();
  // Counted before the click, so that the source at the back afterwards is known to be the
  // click's.
  const size_t before = sounds->shortClipSource.size();
  pause->GetComponent<platform::Button>()->Click();
  ASSERT_EQ(sounds->shortClipSource.size(), before + 1) << "the ambience is busy: a new source";
  const AudioSource* click = sounds->shortClipSource.back().get();
  EXPECT_TRUE(click->isPlaying());
  EXPECT_TRUE(click->ignoreListenerPause) << "heard on the paused game";
  EXPECT_EQ(click->spatialBlend(), 0.0f);
  ExpectNoErrors();
}

// The start scene's and the menu's buttons click too, and the menu plays its music.
TEST(SceneSounds, TheStartAndMenuButtonsClickAndTheMenuPlaysMusic) {
  struct Case {
    const char* scene;
    const char* button;
    bool music;
  };
  const Case cases[] = {{game::kStartSceneName, "AgreeButton", false},
                        {game::kMainMenuSceneName, "MenuGarageButton", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // Fresh for each scene, so no save or object carries over. The directory is declared before
    // the harness and so outlives it.
    testing_support::TempDir dataDir;
    testing_support::Harness h;
    game::SetUpGame(h.runtime, {dataDir.path()});
    ASSERT_TRUE(h.runtime.scenes().LoadScene(c.scene));
    h.RunFrames(5);
    const auto* music = h.runtime.FindObjectOfType<game::BgAudiosPlayer>();
    // A scene with no music player and one whose player is silent both count as having no music.
    EXPECT_EQ(music != nullptr && music->audio->isPlaying(), c.music);
    GameObject* button = h.runtime.Find(c.button);
    ASSERT_NE(button, nullptr);
    button->GetComponent<platform::Button>()->Click();
    game::SoundsManager* sounds = game::SoundsManager::instance();
    ASSERT_TRUE(sounds && !sounds->shortClipSource.empty());
    EXPECT_TRUE(sounds->shortClipSource.back()->isPlaying());
  }
}

}  // namespace
