/*
 * Runs the game in a window in two ways. PlayInWindow owns a whole PlayerGame and its loop on real
 * time, while WindowRunView lends a window to a runtime that someone else steps, through Attach,
 * Frame and Detach in that order. Both ask a PictureTaker before each frame whether that frame is
 * the one to save.
 */
#include "app/window/WindowedPlay.h"

#include <SDL2/SDL.h>

#include <cstdint>

#include "app/window/PlayerGame.h"
#include "app/window/WindowedGame.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/window/Window.h"
#include "ui/UiManager.h"

namespace game::window {
namespace {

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
  // Starts at construction, so the first Next counts from there.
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
  // Tests the game time this frame will reach. For a picture after 5 s at 0.03 s a frame, 4.95 +
  // 0.03 still waits and 4.98 + 0.03 takes it.
  if (runtime.clock().time + dt < request_.afterSeconds) return {};
  // Marked before the frame is drawn, so a file is handed out once, even if writing it then fails.
  taken_ = true;
  // Pressed before the frame runs, so the picture shows the pause panel.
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
  if (realTime) Pace(dt);
  const std::filesystem::path file = picture_.FileFor(runtime, dt);
  const bool ok = game_->RunFrame(dt, file);
  // Only the picture's frame sets the result; RunFrame returns true for frames without a file.
  if (!file.empty()) written_ = ok;
  return !picture_.taken() && !runtime.quitRequested();
}

// Holds the frame back until dt real seconds have passed since the last one began.
void WindowRunView::Pace(float dt) {
  const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t due = lastFrame_ + static_cast<uint64_t>(static_cast<double>(dt) * frequency);
  const uint64_t now = SDL_GetPerformanceCounter();
  // A lastFrame_ of 0 means no frame to measure from, so there is no wait. Example: with dt 0.02
  // and 5 ms gone, it sleeps 15 ms.
  if (lastFrame_ != 0 && now < due) {
    SDL_Delay(static_cast<uint32_t>(static_cast<double>(due - now) * 1000.0 / frequency));
  }
  // Taken after the wait, so a late frame moves the next one's due time and is not made up for.
  lastFrame_ = SDL_GetPerformanceCounter();
}

// Takes the window's event sink away with the game; it refers to the runtime's input, so this must
// happen before that runtime ends.
void WindowRunView::Detach() {
  game_.reset();
}

int PlayInWindow(platform::Window& window, const std::filesystem::path& dataDirectory,
                 const PictureRequest& picture, const platform::sdk::SdkBehaviour& sdk) {
  PictureTaker taker(picture);
  bool written = true;
  int64_t unsaved = 0;
  {
    PlayerGame game(window, dataDirectory, sdk);
    // Created after the game, so the time spent setting up is not counted as play.
    FrameTimer timer;
    while (!game.runtime().quitRequested() && !taker.taken()) {
      const float dt = WindowedGame::ClampedDelta(timer.Next());
      const std::filesystem::path file = taker.FileFor(game.runtime(), dt);
      const bool ok = game.RunFrame(dt, file);
      if (!file.empty()) written = ok;
    }
    // Read while the game still exists; the block's end closes it before the exit code is chosen.
    unsaved = game.unsavedWrites();
  }
  // Lost progress outranks a failed picture in the exit code.
  if (unsaved != 0) {
    std::fputs(autoplay::ProgressLine(unsaved).c_str(), stdout);
    return autoplay::kExitNotSaved;
  }
  return written ? autoplay::kExitSuccess : autoplay::kExitFailure;
}

}  // namespace game::window
