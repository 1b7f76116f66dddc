// The window's ad overlay: a full-screen ad that opens covers the game with its
// countdown; once the video has played the close button shows (with the reward
// earned for a rewarded video), and every kind of input closes it through the
// SDK, which then reports it closed once. The banners the SDK shows are drawn
// at their positions.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/window/AdOverlay.h"
#include "platform/input/Input.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/support/Harness.h"

namespace {

namespace sdk = platform::sdk;
using game::window::AdOverlay;

// Drives the ad overlay in a simulated window and checks what it draws and when it lets an ad go.
// Each test builds a fresh OverlayRun, which puts the input, UI and ads modules and the overlay on
// one runtime. The ads answer in their own time, so the tests run frames until a named object
// appears or vanishes, then act through Press, a single key or the overlay itself. The earned and
// closed counters record what the SDK reported back.
enum class Hands { Pointer, Touch, Return, Escape, PadA, PadB };

struct OverlayRun {
  OverlayRun()
      : input(h.runtime.AddModule<platform::Input>(h.runtime)),
        ui(h.runtime.AddModule<platform::UiEventSystem>(h.runtime, input)),
        ads(h.runtime.AddModule<sdk::MobileAds>(h.runtime, Settings())),
        overlay(game::window::AddAdOverlay(h.runtime)) {
    input.screenSize = {1920.0f, 1080.0f};
  }

  static sdk::MobileAdsSettings Settings() {
    sdk::MobileAdsSettings settings;
    // Keeps a finished ad open until something closes it; otherwise a test could not tell a close
    // by input from an ad that ended by itself.
    settings.closedByPlayer = true;
    settings.timeFactor = 2e-3;  // a 15 s video plays in 30 ms
    return settings;
  }

  // Frames, with real time for the SDK's thread, until `done` holds.
  bool Settles(const std::function<bool()>& done) { return h.RunUntilAnswered(done); }

  bool Shown(const char* name) { return h.runtime.Find(name) != nullptr; }

  void ShowRewarded() {
    // The answer may come on the SDK's thread, so the ad is handed over with an atomic store and
    // awaited with atomic loads. The closed handler is set before the ad is published, so it is in
    // place before Show can run.
    ads.LoadRewarded("unit", {}, [this](std::shared_ptr<sdk::FullScreenAd> loaded, auto) {
      sdk::FullScreenAdEvents events;
      events.closed = [this] { ++closed; };
      loaded->SetEvents(events);
      std::atomic_store(&ad, std::move(loaded));
    });
    // A failed assertion returns from this helper alone, which keeps Show from being called on a
    // null ad.
    ASSERT_TRUE(Settles([&] { return std::atomic_load(&ad) != nullptr; }));
    std::atomic_load(&ad)->Show([this](const sdk::Reward&) { ++earned; });
  }

  // The close button's centre: a press may close the ad before its release.
  platform::Vec2 CloseButtonCentre() {
    const platform::Rect rect =
        platform::RectTransform::ScreenRectOf(*h.runtime.Find("AdCloseButton"));
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  }

  void Use(Hands hands, bool down, platform::Vec2 centre) {
    switch (hands) {
      case Hands::Pointer:
        return input.SetPointer(centre, down);
      case Hands::Touch:
        return down ? input.TouchDown(1, centre) : input.TouchUp(1, centre);
      case Hands::Return:
        return input.SetKey(platform::Key::Return, down);
      case Hands::Escape:
        return input.SetKey(platform::Key::Escape, down);
      case Hands::PadA:
        return input.SetGamepadButton(1, platform::GamepadButton::A, down);
      case Hands::PadB:
        return input.SetGamepadButton(1, platform::GamepadButton::B, down);
    }
  }

  void Press(Hands hands) {
    const platform::Vec2 centre = CloseButtonCentre();
    Use(hands, true, centre);
    h.RunFrames(1);
    Use(hands, false, centre);
    h.RunFrames(1);
  }

  // Members are built in the order declared here, so the harness must stay first: the modules are
  // added to its runtime, and the UI system takes the input reference made before it.
  testing_support::Harness h;
  platform::Input& input;
  platform::UiEventSystem& ui;
  sdk::MobileAds& ads;
  AdOverlay* overlay;
  std::shared_ptr<sdk::FullScreenAd> ad;
  std::atomic<int> earned{0};
  std::atomic<int> closed{0};
};

TEST(AdOverlay, ARewardedVideoCountsDownPaysAndEveryKindOfInputClosesItAfterItsLength) {
  for (Hands hands :
       {Hands::Pointer, Hands::Touch, Hands::Return, Hands::Escape, Hands::PadA, Hands::PadB}) {
    SCOPED_TRACE(static_cast<int>(hands));
    OverlayRun run;
    ASSERT_NE(run.overlay, nullptr);
    run.input.ConnectGamepad(1, "pad");
    run.ShowRewarded();
    ASSERT_TRUE(run.Settles([&] { return run.Shown("AdScreen"); }));
    EXPECT_TRUE(run.Shown("AdCountdown"));
    // The 30 ms video may be over by the time the screen is first seen, so the button is required
    // to be missing only while the ad is not closable.
    if (!run.ad->progress().closable) {
      EXPECT_FALSE(run.Shown("AdCloseButton")) << "no close while the video plays";
      EXPECT_FALSE(run.Shown("AdRewardEarned"));
    }
    ASSERT_TRUE(run.Settles([&] { return run.Shown("AdCloseButton"); }));
    EXPECT_TRUE(run.Shown("AdRewardEarned"));
    EXPECT_EQ(run.earned, 1);
    EXPECT_EQ(run.closed, 0);

    run.Press(hands);
    ASSERT_TRUE(run.Settles([&] { return !run.Shown("AdScreen"); }));
    EXPECT_EQ(run.closed, 1);
    EXPECT_EQ(run.earned, 1);
    EXPECT_FALSE(run.ads.fullScreenShowing());
    EXPECT_TRUE(run.h.log->ErrorLines().empty());
  }
}

TEST(AdOverlay, BeforeTheVideoHasPlayedNoInputClosesIt) {
  OverlayRun run;
  run.ads.SetWatch(sdk::WatchBehaviour::Full);
  run.ShowRewarded();
  ASSERT_TRUE(run.Settles([&] { return run.Shown("AdScreen"); }));
  // Asks for the close directly as well as by key, both as soon as the screen shows, so the
  // overlay itself must ignore an early request.
  run.overlay->Close();
  run.input.SetKey(platform::Key::Escape, true);
  run.h.RunFrames(1);
  run.input.SetKey(platform::Key::Escape, false);
  ASSERT_TRUE(run.Settles([&] { return run.ad->progress().closable; }));
  // Real time for the SDK's thread to report a close it had wrongly remembered from the early
  // requests; the frames then let it show.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  run.h.RunFrames(2);
  EXPECT_TRUE(run.Shown("AdScreen")) << "still waiting for the player";
  EXPECT_EQ(run.closed, 0);
}

// Each banner view the SDK has filled and shows lies at its position, in its size.
TEST(AdOverlay, FilledBannersShowAtTheirPositions) {
  OverlayRun run;
  auto small = run.ads.CreateBannerView("banner", sdk::kBannerSize, sdk::AdPosition::Bottom);
  auto medium =
      run.ads.CreateBannerView("mrec", sdk::kMediumRectangleSize, sdk::AdPosition::TopLeft);
  run.h.RunFrames(1);
  EXPECT_FALSE(run.Shown("BannerAd")) << "nothing before a fill";
  small->LoadAd({});
  medium->LoadAd({});
  ASSERT_TRUE(run.Settles([&] { return run.Shown("BannerAd") && run.Shown("MediumBannerAd"); }));
  const platform::Rect bottom =
      platform::RectTransform::ScreenRectOf(*run.h.runtime.Find("BannerAd"));
  // Both numbers follow from the 1920 by 1080 screen set in OverlayRun: the banner touches the
  // bottom edge at 1080 and is centred at 1920 / 2 = 960.
  EXPECT_FLOAT_EQ(bottom.y + bottom.height, 1080.0f);
  EXPECT_FLOAT_EQ(bottom.x + bottom.width * 0.5f, 960.0f);
  EXPECT_FLOAT_EQ(bottom.width, 320.0f * AdOverlay::kUnitsPerDp);
  const platform::Rect corner =
      platform::RectTransform::ScreenRectOf(*run.h.runtime.Find("MediumBannerAd"));
  EXPECT_FLOAT_EQ(corner.x, 0.0f);
  EXPECT_FLOAT_EQ(corner.y, 0.0f);
  EXPECT_FLOAT_EQ(corner.height, 250.0f * AdOverlay::kUnitsPerDp);
  medium->Hide();
  // The hidden banner must lose its object, while the moved one keeps its name and is found again
  // at the top edge.
  small->SetPosition(sdk::AdPosition::Top);
  run.h.RunFrames(2);
  EXPECT_FALSE(run.Shown("MediumBannerAd"));
  EXPECT_FLOAT_EQ(platform::RectTransform::ScreenRectOf(*run.h.runtime.Find("BannerAd")).y, 0.0f);
}

}  // namespace
