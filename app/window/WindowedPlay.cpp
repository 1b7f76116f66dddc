#include "app/window/WindowedPlay.h"

#include <SDL2/SDL.h>

#include <cstdint>

#include "app/window/WindowedGame.h"
#include "core/GameManager.h"
#include "core/SaveKeys.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/window/Window.h"
#include "scenes/GameSetup.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "ui/UiManager.h"

namespace game::window {
namespace {

// The saved mission, when it is one the scene still has; free driving otherwise.
autoplay::AutoplayOptions SavedChoice(const platform::SaveStore& save,
                                      const autoplay::PlayableContent& content) {
  autoplay::AutoplayOptions options;
  options.mode = autoplay::PlayMode::Free;
  const std::optional<int32_t> level = save.TryGetInt(savekeys::kCurrentMissionID);
  const autoplay::PlayableContent::Mission* mission = level ? content.FindMission(*level) : nullptr;
  if (mission == nullptr) return options;
  options.mode = mission->mode;
  options.level = mission->id;
  return options;
}

// Real seconds since the last call.
class FrameTimer {
 public:
  float Next() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const float seconds =
        static_cast<float>(now - last_) / static_cast<float>(SDL_GetPerformanceFrequency());
    last_ = now;
    return seconds;
  }

 private:
  uint64_t last_ = SDL_GetPerformanceCounter();
};

// As the overlay's pause button does.
void PressPause() {
  if (UiManager* ui = UiManager::instance()) {
    ui->ActivePausePanel();
  } else {
    platform::log::Error("No game overlay to pause the game for the picture");
  }
}

}  // namespace

std::filesystem::path PictureTaker::FileFor(const platform::Runtime& runtime, float dt) {
  if (!pending()) return {};
  if (runtime.clock().time + dt < request_.afterSeconds) return {};
  taken_ = true;
  if (request_.paused) PressPause();
  return request_.file;
}

WindowRunView::WindowRunView(platform::Window& window, PictureRequest picture)
    : window_(window), picture_(std::move(picture)) {}

WindowRunView::~WindowRunView() = default;

void WindowRunView::Attach(platform::Runtime& runtime) {
  game_ = std::make_unique<WindowedGame>(window_, runtime);
}

bool WindowRunView::Frame(platform::Runtime& runtime, float dt) {
  const std::filesystem::path file = picture_.FileFor(runtime, dt);
  const bool ok = game_->RunFrame(dt, file);
  if (!file.empty()) written_ = ok;
  return !picture_.taken() && !runtime.quitRequested();
}

void WindowRunView::Detach() {
  game_.reset();
}

int PlayInWindow(platform::Window& window, const std::filesystem::path& dataDirectory,
                 const PictureRequest& picture) {
  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  if (content.vehicles.empty()) {
    platform::log::Error("The catalogue has no player vehicle");
    return autoplay::kExitFailure;
  }
  PictureTaker taker(picture);
  bool written = true;
  int64_t unsaved = 0;
  {
    platform::Runtime runtime;
    const platform::SqliteSaveStore& saveFile = autoplay::UseSaveFile(runtime, dataDirectory);
    SetUpGame(runtime, {dataDirectory});
    runtime.GetModule<platform::Input>()->LoadBindings();
    autoplay::SetUpSession(*GameManager::instance(), SavedChoice(runtime.save(), content), content);
    WindowedGame game(window, runtime);
    runtime.scenes().LoadScene(kGamePlaySceneName);
    FrameTimer timer;
    while (!runtime.quitRequested() && !taker.taken()) {
      const float dt = WindowedGame::ClampedDelta(timer.Next());
      const std::filesystem::path file = taker.FileFor(runtime, dt);
      const bool ok = game.RunFrame(dt, file);
      if (!file.empty()) written = ok;
    }
    unsaved = saveFile.unsavedWrites();
  }
  if (unsaved != 0) {
    std::fputs(autoplay::ProgressLine(unsaved).c_str(), stdout);
    return autoplay::kExitNotSaved;
  }
  return written ? autoplay::kExitSuccess : autoplay::kExitFailure;
}

}  // namespace game::window
