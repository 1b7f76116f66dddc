// The game drawn in a hidden window: reloading "GamePlay" again and again
// leaves no GL buffer, texture or program of the old scenes behind, and the
// runtime takes its drawing's GL objects with it.

#include <gtest/gtest.h>

#include <memory>

#include "app/window/WindowedGame.h"
#include "content/DataLoader.h"
#include "core/GameManager.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlLiveCounts.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "tests/support/GlContext.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {

using platform::gl::GlKind;
using platform::gl::LiveCount;

// Long frames (the longest the game runs) keep the scene changes' real-time
// waits short.
constexpr float kFrameSeconds = 0.1f;
constexpr int kMostFramesPerLoad = 100;
constexpr int kFramesAfterSpawn = 10;  // the racers spawn after the player

struct LiveObjects {
  int buffers = LiveCount(GlKind::Buffer);
  int textures = LiveCount(GlKind::Texture);
  int programs = LiveCount(GlKind::Program);
  int vertexArrays = LiveCount(GlKind::VertexArray);
  int all = platform::gl::LiveTotal();
};

platform::GameObject* PlayerCar() {
  return game::GameManager::instance()->selectedPlayerVehicle->playerVehicle_.get();
}

struct ReloadedGamePlay {
  explicit ReloadedGamePlay(platform::Window& window) {
    game::SetUpGame(h.runtime, {dataDir.path()});
    game::GameManager::instance()->levelIsLoaded = true;
    game::GameManager::instance()->currentMissionID = 20;
    game = std::make_unique<game::window::WindowedGame>(window, h.runtime);
  }

  // Frames until the scene (re)loaded and spawned its player car, drawn. The old car is
  // held by reference: its memory may well hold the new one.
  bool Settle(const platform::Ref<platform::GameObject>& old) {
    for (int i = 0; i < kMostFramesPerLoad; ++i) {
      game->RunFrame(kFrameSeconds);
      const platform::GameObject* car = PlayerCar();
      if (car == nullptr || car == old.get()) continue;
      for (int j = 0; j < kFramesAfterSpawn; ++j) game->RunFrame(kFrameSeconds);
      return true;
    }
    return false;
  }

  bool Reload() {
    const platform::Ref<platform::GameObject> old = PlayerCar();
    game::DataLoader::instance()->LoadScene_(game::kGamePlaySceneName);
    return Settle(old);
  }

  testing_support::TempDir dataDir;
  testing_support::Harness h;
  std::unique_ptr<game::window::WindowedGame> game;
};

TEST(WindowedGame, AHundredReloadsOfGamePlayLeaveNoGlObjectBehind) {
  // The window outlives the runtime, whose drawing modules free their GL objects.
  testing_support::GlContext gl(96, 54);
  TC_SKIP_WITHOUT_GL(gl);
  const LiveObjects before;
  {
    ReloadedGamePlay play(*gl.window);
    ASSERT_TRUE(play.h.runtime.scenes().LoadScene(game::kGamePlaySceneName));
    ASSERT_TRUE(play.Settle({}));
    // Objects the renderer makes the first time a feature is drawn stay with it: the
    // count is taken once every reload has drawn the same.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(play.Reload());
    ASSERT_GT(play.game->renderer().stats().drawCalls, 0) << "the scene is drawn";
    const LiveObjects settled;
    EXPECT_GT(settled.all, before.all);

    for (int i = 0; i < 100; ++i) ASSERT_TRUE(play.Reload()) << "reload " << i;
    const LiveObjects last;
    EXPECT_EQ(last.buffers, settled.buffers);
    EXPECT_EQ(last.textures, settled.textures);
    EXPECT_EQ(last.programs, settled.programs);
    EXPECT_EQ(last.vertexArrays, settled.vertexArrays);
  }
  EXPECT_EQ(platform::gl::LiveTotal(), before.all) << "the runtime's drawing took its own along";
}

}  // namespace
