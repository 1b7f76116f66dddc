#pragma once
// The game played in its window: by the player from the menu, or by the
// autopilot (its run shown as it goes), each able to take a
// picture of the frame at a given game time and stop there.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/autoplay/AutoplayRun.h"

namespace platform {
class Runtime;
class Window;
}  // namespace platform

namespace game::window {

class WindowedGame;

// A picture of the frame at game time `afterSeconds` (none without a file).
struct PictureRequest {
  std::filesystem::path file;
  float afterSeconds = 0.0f;
  bool paused = false;  // the pause button is pressed just before the picture's frame
};

// Decides which frame is the picture's: the first whose game time reaches
// the request's.
class PictureTaker {
 public:
  explicit PictureTaker(PictureRequest request) : request_(std::move(request)) {}

  // Where the frame about to run for dt seconds writes its picture: empty
  // but for the picture's frame.
  std::filesystem::path FileFor(const platform::Runtime& runtime, float dt);
  bool taken() const { return taken_; }
  bool pending() const { return !taken_ && !request_.file.empty(); }

 private:
  PictureRequest request_;
  bool taken_ = false;
};

// The autopilot's frames in the window; the run stops when the window
// closes or once the picture is taken.
class WindowRunView : public autoplay::RunView {
 public:
  WindowRunView(platform::Window& window, PictureRequest picture);
  ~WindowRunView() override;

  void Attach(platform::Runtime& runtime) override;
  bool Frame(platform::Runtime& runtime, float dt) override;
  bool KeepShowing() const override { return picture_.pending(); }
  void Detach() override;

  bool pictureWritten() const { return written_; }

  // Frames at the pace of game time, for a player at the keys, instead of as fast as they go.
  bool realTime = false;

 private:
  void Pace(float dt);

  platform::Window& window_;
  PictureTaker picture_;
  std::unique_ptr<WindowedGame> game_;
  bool written_ = false;
  uint64_t lastFrame_ = 0;  // SDL's performance counter when the last frame began
};

// The player's game in the window, until it is closed (or the picture is
// taken): it opens on the start scene, then the menu, where the player picks
// a level or free driving and the car; ads come from the simulated services
// of `sdk`. Returns drive's exit status.
int PlayInWindow(platform::Window& window, const std::filesystem::path& dataDirectory,
                 const PictureRequest& picture, const platform::sdk::SdkBehaviour& sdk);

}  // namespace game::window
