// The player's game as drive starts it on a data directory, in a hidden
// window: the stored display settings are in effect from its first frame, and
// a control remapped on the controls screen drives after the game was ended
// and started again, and as drive starts it the start scene's ad manager plays
// on the simulated ad SDK. Input reaches it through SDL's queue and the
// window's pump only.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/AdmobAdsManager.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/window/PlayerGame.h"
#include "app/window/WindowedGame.h"
#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/device/Network.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/ui/RectTransform.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/menu/MainMenuScene.h"
#include "scenes/start/StartScene.h"
#include "tests/ads/AdsRun.h"
#include "tests/support/GlContext.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectPath.h"
#include "tests/support/SdlEventQueue.h"
#include "tests/support/TempDir.h"

namespace {

using game::window::PlayerGame;
using platform::InputAction;
using platform::InputBinding;
using platform::InputDevice;
using testing_support::GlContext;

constexpr float kFrameSeconds = 0.02f;
constexpr int kFramesToSpawn = 200;

// A started game driven by a player's keys and mouse.
struct Player {
  PlayerGame& game;

  platform::Runtime& runtime() { return game.runtime(); }
  platform::Input& input() { return *runtime().GetModule<platform::Input>(); }

  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) game.RunFrame(kFrameSeconds);
  }

  // Offline: an online pause also opens the interstitial's loading screen over the panels.
  bool UntilTheCarIsOnTheRoad() {
    runtime().GetModule<platform::Network>()->SetReachabilityOverride(
        platform::Reachability::NotReachable);
    for (int i = 0; i < kFramesToSpawn; ++i) {
      if (Car() != nullptr) return true;
      RunFrames(1);
    }
    return false;
  }
  platform::VehicleController* Car() {
    platform::GameObject* car =
        game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_.get();
    return car ? car->GetComponent<platform::VehicleController>() : nullptr;
  }

  bool Shown(std::string_view path) {
    return testing_support::FindByPath(runtime(), path) != nullptr;
  }

  // Down for a frame, then up for a frame.
  void Tap(SDL_Scancode key) {
    testing_support::PushKey(key, true);
    RunFrames(1);
    testing_support::PushKey(key, false);
    RunFrames(1);
  }
  void Click(std::string_view path) {
    platform::GameObject* object = testing_support::FindByPath(runtime(), path);
    ASSERT_NE(object, nullptr) << path;
    const platform::Rect rect = platform::RectTransform::ScreenRectOf(*object);
    const platform::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    testing_support::PushMouseButton(centre, true);
    RunFrames(1);
    testing_support::PushMouseButton(centre, false);
    RunFrames(1);
  }

  float ThrottleAfterAFrameOf(SDL_Scancode key) {
    testing_support::PushKey(key, true);
    RunFrames(1);
    const float throttle = Car()->throttleInput;
    testing_support::PushKey(key, false);
    RunFrames(1);
    return throttle;
  }
};

struct PlayerGameStarts : ::testing::Test {
  void Store(const char* key, float value) {
    platform::SqliteSaveStore::Open(dataDir / platform::kSaveFileName)->SetFloat(key, value);
  }
  void Store(const char* key, int32_t value) {
    platform::SqliteSaveStore::Open(dataDir / platform::kSaveFileName)->SetInt(key, value);
  }

  // A hidden window that opens as drive's does, with vsync.
  static std::unique_ptr<GlContext> OpenWindow() {
    auto gl = std::make_unique<GlContext>(320, 180);
    if (gl->ok()) gl->window->SetVsync(true);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return gl;
  }

  void ExpectNoErrors() const {
    for (const std::string& line : log->ErrorLines()) ADD_FAILURE() << "error line: " << line;
  }

  testing_support::LogCapture log;
  testing_support::TempDir dataDir;
  const game::autoplay::PlayableContent content = game::autoplay::ReadPlayableContent();
};

// The window opens before the save file is read; what the player chose last
// time is in effect before the first frame is drawn, and stays.
TEST_F(PlayerGameStarts, WithTheStoredDisplaySettingsFromItsFirstFrame) {
  Store(game::savekeys::kRenderScale, 0.5f);
  Store(game::savekeys::kVsync, int32_t{0});
  Store(game::savekeys::kFullscreen, game::savekeys::kFlagSet);
  const std::unique_ptr<GlContext> gl = OpenWindow();
  TC_SKIP_WITHOUT_GL(*gl);
  PlayerGame game(*gl->window, dataDir.path(), content);
  for (const char* when : {"at the start", "after the first frame"}) {
    SCOPED_TRACE(when);
    EXPECT_FLOAT_EQ(game.windowed().renderer().settings.renderScale, 0.5f);
    EXPECT_FALSE(gl->window->vsync());
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    EXPECT_TRUE(gl->window->fullscreen());
    game.RunFrame(kFrameSeconds);
  }
  ExpectNoErrors();
}

TEST_F(PlayerGameStarts, AgainWithTheThrottleKeyRemappedOnTheControlsScreen) {
  {
    const std::unique_ptr<GlContext> gl = OpenWindow();
    TC_SKIP_WITHOUT_GL(*gl);
    PlayerGame game(*gl->window, dataDir.path(), content);
    Player player{game};
    ASSERT_TRUE(player.UntilTheCarIsOnTheRoad());
    player.RunFrames(5);
    player.Tap(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(player.Shown("PausePanel"));
    player.Click("PausePanel/ControlsButton");
    ASSERT_TRUE(player.Shown("ControlsPanel"));
    player.Click("ControlsPanel/Throttle/keyboardCell");
    player.Tap(SDL_SCANCODE_T);
    ASSERT_EQ(player.input().bindings().Of(InputAction::Throttle, InputDevice::Keyboard),
              std::vector{InputBinding::OfKey(platform::Key::T)});
  }  // the game ends: its runtime, its save file and the window close

  const std::unique_ptr<GlContext> gl = OpenWindow();
  ASSERT_TRUE(gl->ok()) << gl->failure;
  PlayerGame game(*gl->window, dataDir.path(), content);
  Player player{game};
  ASSERT_TRUE(player.UntilTheCarIsOnTheRoad());
  player.RunFrames(5);
  EXPECT_GT(player.ThrottleAfterAFrameOf(SDL_SCANCODE_T), 0.0f) << "the new key drives";
  EXPECT_EQ(player.ThrottleAfterAFrameOf(SDL_SCANCODE_UP), 0.0f) << "the old one no longer does";
  ExpectNoErrors();
}

// As drive starts it, the game opens on the start scene on the simulated ad SDK: the start
// scene's ad manager goes on into the menu, starts once the device is online, and the window
// has the SDK's overlay.
TEST_F(PlayerGameStarts, OnTheStartSceneWithTheAdManagerOnTheSimulatedSdk) {
  Store(game::savekeys::kGDPRConsentAd, game::savekeys::kFlagSet);
  const std::unique_ptr<GlContext> gl = OpenWindow();
  TC_SKIP_WITHOUT_GL(*gl);
  testing_support::ResetAdStatics();
  platform::sdk::SdkBehaviour quick;
  quick.ads.latency = 0.05f;
  {
    PlayerGame game(*gl->window, dataDir.path(), quick);
    Player player{game};
    ASSERT_NE(game.runtime().GetModule<platform::sdk::MobileAds>(), nullptr);
    EXPECT_TRUE(player.Shown("AdOverlayCanvas"));
    for (int i = 0;
         i < 1000 && game.runtime().scenes().GetActiveScene().name() != game::kMainMenuSceneName;
         ++i) {
      player.RunFrames(1);
    }
    ASSERT_EQ(game.runtime().scenes().GetActiveScene().name(), game::kMainMenuSceneName);
    const game::AdmobAdsManager* manager = game::AdmobAdsManager::Instance.get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject().name(), game::kAdsObjectName);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!manager->isAdmobInitialized && std::chrono::steady_clock::now() < end) {
      player.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(manager->isAdmobInitialized);
  }
  testing_support::ResetAdStatics();
  ExpectNoErrors();
}

}  // namespace
