// A won mission whose multiplier the autoplay presses: the cash grows by the
// multiplier times the base reward when the video is watched, and by the base
// reward alone when it is closed early or never comes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayRun.h"
#include "app/autoplay/SimulatedAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"
#include "tests/ads/AdsRun.h"
#include "tests/support/FakeMediation.h"
#include "tests/support/TempDir.h"

namespace {

namespace autoplay = game::autoplay;

enum class Watch { Full, Skip, NoFill };

constexpr double kFastClock = 1e-4;  // real seconds per second of the SDK: a video in 1.5 ms

// An ad manager whose player watches or closes every video it shows.
class WatchingMediation : public testing_support::FakeMediation {
 public:
  Watch watch = Watch::Full;
  void ShowRewardedVideo(RewardUserDelegate _delegate) override {
    FakeMediation::ShowRewardedVideo(std::move(_delegate));
    if (watch == Watch::Full) {
      FinishVideoWithReward();
    } else {
      CloseVideoEarly();
    }
  }
};

TEST(MultiplierRun, PaysTheMultiplierOnlyForAWatchedVideo) {
  struct Case {
    const char* mode;
    int32_t level;
    int32_t multiplier;
    Watch watch;
    int32_t paidTimes;  // of the base reward
  };
  const std::vector<Case> cases = {
      {"race", 20, 2, Watch::Full, 2},         {"race", 20, 4, Watch::Full, 4},
      {"chase", 30, 6, Watch::Full, 6},        {"checkpoint", 40, 8, Watch::Full, 8},
      {"race", 21, 10, Watch::Full, 10},       {"race", 20, 10, Watch::Skip, 1},
      {"checkpoint", 40, 6, Watch::NoFill, 1},
  };
  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.multiplier) + "x, watch " +
                 std::to_string(static_cast<int>(c.watch)));
    testing_support::TempDir dir;
    autoplay::AutoplayOptions options;
    options.mode = *autoplay::ParsePlayMode(c.mode);
    options.level = c.level;
    options.seed = 2;
    options.dataDirectory = dir.path();
    options.multiplier = c.multiplier;
    options.installAds = [&](platform::Runtime& runtime) {
      platform::GameObject& object = runtime.CreateObject("Ads");
      runtime.DontDestroyOnLoad(object);
      auto& ads = object.AddComponent<WatchingMediation>();
      ads.watch = c.watch;
      ads.rewardedReady = c.watch != Watch::NoFill;
    };
    ASSERT_EQ("", autoplay::CheckOptions(options, content));

    const autoplay::AutoplayResult result = autoplay::RunAutoplay(options, content);
    ASSERT_TRUE(result.success);
    ASSERT_TRUE(result.earned);
    EXPECT_GE(*result.earned, 200);
    EXPECT_LE(*result.earned, 299);
    EXPECT_EQ(c.multiplier, result.multiplier);
    EXPECT_EQ(c.paidTimes * *result.earned, result.cashAfter - result.cashBefore);
    const nlohmann::json summary = autoplay::SummaryJson(result);
    EXPECT_EQ(*result.earned, summary["earned"]);
    EXPECT_EQ(c.multiplier, summary["multiplier"]);
  }
}

// The game's own ad manager on the simulated SDK, as drive --ads installs it, with the SDK's
// clock shrunk so a video plays in milliseconds; one case keeps a clock slow enough that the
// headless frames outpace it, as drive's real-time SDK does: the run must wait for the SDK to
// settle, else the video pays after the run has ended.
TEST(MultiplierRun, TheRealAdManagerPaysTheMultiplierOnlyForAWatchedVideo) {
  struct Case {
    const char* mode;
    int32_t level;
    int32_t multiplier;
    const char* ads;                 // drive's --ads text
    int32_t paidTimes;               // of the base reward
    double timeFactor = kFastClock;  // real seconds per second of the SDK
  };
  const std::vector<Case> cases = {
      {"race", 20, 2, "watch=full", 2},
      {"race", 20, 4, "watch=full", 4},
      {"race", 20, 6, "watch=full", 6},
      {"race", 20, 8, "watch=full", 8},
      {"race", 20, 10, "watch=full", 10},
      {"chase", 30, 4, "watch=full", 4},
      {"checkpoint", 40, 10, "watch=full", 10},
      {"race", 20, 4, "watch=skip", 1},
      {"chase", 30, 6, "fill=0", 1},
      {"checkpoint", 40, 8, "online=0", 1},
      // The video's 15 s take 3 s of real time: far more than the frames of the wait for it.
      {"race", 20, 4, "watch=full", 4, 0.2},
  };
  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.multiplier) + "x, " + c.ads);
    testing_support::ResetAdStatics();
    testing_support::TempDir dir;
    std::string error;
    std::optional<platform::sdk::SdkBehaviour> behaviour =
        platform::sdk::ParseSdkBehaviour(c.ads, &error);
    ASSERT_TRUE(behaviour) << error;
    behaviour->seed = 2;
    autoplay::AutoplayOptions options;
    options.mode = *autoplay::ParsePlayMode(c.mode);
    options.level = c.level;
    options.seed = 2;
    options.dataDirectory = dir.path();
    options.multiplier = c.multiplier;
    options.sdk = *behaviour;
    options.installAds = autoplay::SimulatedAds(*behaviour, c.timeFactor);

    const autoplay::AutoplayResult result = autoplay::RunAutoplay(options, content);
    ASSERT_TRUE(result.success);
    ASSERT_TRUE(result.earned);
    EXPECT_EQ(c.paidTimes * *result.earned, result.cashAfter - result.cashBefore);
    EXPECT_EQ(c.multiplier, result.multiplier);
  }
  testing_support::ResetAdStatics();
}

TEST(MultiplierRun, AWinWithoutAMultiplierReportsItsRewardAndPaysItOnce) {
  testing_support::TempDir dir;
  autoplay::AutoplayOptions options;
  options.level = 20;
  options.dataDirectory = dir.path();
  const autoplay::AutoplayResult result =
      autoplay::RunAutoplay(options, autoplay::ReadPlayableContent());
  ASSERT_TRUE(result.success);
  ASSERT_TRUE(result.earned);
  EXPECT_EQ(*result.earned, result.cashAfter - result.cashBefore);
  EXPECT_TRUE(autoplay::SummaryJson(result)["multiplier"].is_null());
}

TEST(MultiplierOptions, OnlyTheOfferedMultipliersOfAMissionArePlayable) {
  struct Case {
    const char* mode;
    int32_t multiplier;
    bool playable;
  };
  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  for (const Case& c : std::vector<Case>{{"race", 2, true},
                                         {"chase", 10, true},
                                         {"race", 3, false},
                                         {"race", 0, false},
                                         {"checkpoint", 12, false},
                                         {"free", 2, false}}) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.multiplier));
    autoplay::AutoplayOptions options;
    options.mode = *autoplay::ParsePlayMode(c.mode);
    options.multiplier = c.multiplier;
    const std::string problem = autoplay::CheckOptions(options, content);
    EXPECT_EQ(c.playable, problem.empty()) << problem;
    if (!c.playable) {
      EXPECT_NE(std::string::npos, problem.find("--multiplier")) << problem;
    }
  }
}

}  // namespace
