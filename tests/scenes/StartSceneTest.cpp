// The start scene in the game's real setup: entered again in the same run it
// opens the menu at once, without pictures; the agreement waits without a time
// limit and the pictures follow the agree button.

#include <gtest/gtest.h>

#include "ads/StartImagecontroller.h"
#include "core/SaveKeys.h"
#include "platform/save/SaveStore.h"
#include "platform/ui/Button.h"
#include "scenes/GameSetup.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/start/StartScene.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {

struct StartScene : ::testing::Test {
  StartScene() {
    game::StartImagecontroller::firstcount = 0;  // a new run of the game
    game::SetUpGame(h.runtime, {dataDir.path()});
  }
  ~StartScene() override { game::StartImagecontroller::firstcount = 0; }

  std::string Active() { return h.runtime.scenes().GetActiveScene().name(); }
  bool Shown(const char* name) const { return h.runtime.Find(name) != nullptr; }

  testing_support::TempDir dataDir;
  testing_support::Harness h;
};

TEST_F(StartScene, EnteredAgainInTheSameRunItOpensTheMenuAtOnce) {
  h.runtime.save().SetInt(game::savekeys::kGDPRConsentAd, 1);
  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  h.RunFrames(2);
  ASSERT_EQ(Active(), game::kStartSceneName);
  EXPECT_TRUE(Shown("StartImage"));
  ASSERT_TRUE(h.RunUntil([&] { return Active() == game::kMainMenuSceneName; }, 600));

  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  ASSERT_TRUE(h.RunUntil([&] { return Active() == game::kStartSceneName; }, 10));
  EXPECT_FALSE(Shown("StartImage"));
  EXPECT_TRUE(h.RunUntil([&] { return Active() == game::kMainMenuSceneName; }, 5))
      << "the menu opens within a few frames";
}

TEST_F(StartScene, TheAgreementWaitsWithoutATimeLimitAndTheAgreeButtonStartsThePictures) {
  h.runtime.scenes().LoadScene(game::kStartBuildIndex);
  h.RunSeconds(60.0f);
  EXPECT_EQ(Active(), game::kStartSceneName);
  EXPECT_TRUE(Shown("PrivacyPanel"));
  EXPECT_FALSE(Shown("StartImage"));
  h.runtime.Find("AgreeButton")->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(h.runtime.save().GetInt(game::savekeys::kGDPRConsentAd), 1);
  h.RunSeconds(8.9f);
  EXPECT_EQ(Active(), game::kStartSceneName);
  EXPECT_TRUE(Shown("AssetLoading")) << "the game picture is on";
  EXPECT_TRUE(h.RunUntil([&] { return Active() == game::kMainMenuSceneName; }, 20));
}

}  // namespace
