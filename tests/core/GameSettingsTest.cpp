// The saved settings: read back as written, brought into range with a log
// line when the save file holds something else, defaults when absent.

#include "core/GameSettings.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/SaveKeys.h"
#include "platform/save/MemorySaveStore.h"
#include "tests/support/LogCapture.h"

namespace {

using game::GameSettings;
namespace keys = game::savekeys;

// Runs GameSettings against an in-memory save store: defaults for absent keys, a round trip, and
// correction of stored values outside their range. Load reads the display settings and both
// volumes, while LoadDisplay and Save deal with the display settings alone. Tests that need stored
// volumes therefore write their keys directly.
TEST(GameSettings, AbsentKeysReadAsTheDefaults) {
  platform::MemorySaveStore save;
  const GameSettings s = GameSettings::Load(save);
  EXPECT_EQ(s.renderScale, 1.0f);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_TRUE(s.vsync) << "vsync is on unless turned off";
  EXPECT_EQ(s.musicVolume, 0.6f);
  EXPECT_EQ(s.soundVolume, 1.0f);
}

TEST(GameSettings, WhatIsSavedIsReadBack) {
  platform::MemorySaveStore save;
  GameSettings s;
  s.renderScale = 0.5f;
  s.fullscreen = true;
  s.vsync = false;
  s.Save(save);
  save.SetFloat(keys::kBgSoundVolume, 0.2f);
  save.SetFloat(keys::kSoundVolume, 0.0f);
  for (const GameSettings& read : {GameSettings::Load(save), GameSettings::LoadDisplay(save)}) {
    EXPECT_EQ(read.renderScale, 0.5f);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_FALSE(read.vsync);
  }
  const GameSettings read = GameSettings::Load(save);
  EXPECT_EQ(read.musicVolume, 0.2f);
  // A stored 0 is a real setting and must not be taken for an absent key, which would read as 1.
  EXPECT_EQ(read.soundVolume, 0.0f);
  EXPECT_EQ(GameSettings::LoadDisplay(save).musicVolume, 0.6f) << "the display alone";
}

// The sound manager stores the volumes; the settings' own save leaves them as they are.
TEST(GameSettings, SavingTheDisplaySettingsLeavesTheVolumesAlone) {
  platform::MemorySaveStore save;
  GameSettings s;
  // Both differ from the defaults, so a Save that skipped only default values would still be
  // caught.
  s.musicVolume = 0.2f;
  s.soundVolume = 0.1f;
  s.Save(save);
  EXPECT_FALSE(save.HasKey(keys::kBgSoundVolume));
  EXPECT_FALSE(save.HasKey(keys::kSoundVolume));
}

TEST(GameSettings, StoredValuesOutOfRangeAreBroughtIntoItWithALogLine) {
  struct Case {
    const char* key;
    float stored;
    float GameSettings::*field;
    float read;
  };
  // A value beyond a limit moves to that limit: 0.1 becomes 0.25 and 4 becomes 1. NaN has no
  // nearest limit, as it compares false with every number, and reads as 1.
  const Case cases[] = {
      {keys::kRenderScale, 0.1f, &GameSettings::renderScale, 0.25f},
      {keys::kRenderScale, 4.0f, &GameSettings::renderScale, 1.0f},
      {keys::kRenderScale, std::numeric_limits<float>::quiet_NaN(), &GameSettings::renderScale,
       1.0f},
      {keys::kBgSoundVolume, -1.0f, &GameSettings::musicVolume, 0.0f},
      {keys::kSoundVolume, std::numeric_limits<float>::infinity(), &GameSettings::soundVolume,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + std::string(" ") + std::to_string(c.stored));
    // Created before Load so that it catches the line, and anew for each case so that the count
    // starts at 0.
    testing_support::LogCapture log;
    platform::MemorySaveStore save;
    save.SetFloat(c.key, c.stored);
    EXPECT_EQ(GameSettings::Load(save).*c.field, c.read);
    EXPECT_EQ(log->ErrorLines().size(), 1u);
  }
}

}  // namespace
