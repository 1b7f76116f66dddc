// A player's keyboard recorded in the game window and replayed headless: key presses on
// SDL's queue drive race 20 through the window's own pump (throttle, both turns, nitro, and
// the pause key pressed and pressed again), and the replay of what was recorded ends in the
// same state after the same frames; without its turns it ends elsewhere.

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/AutoplayRun.h"
#include "app/autoplay/Replay.h"
#include "app/window/WindowedPlay.h"
#include "tests/support/GlContext.h"
#include "tests/support/SdlEventQueue.h"
#include "tests/support/TempDir.h"

namespace {

namespace autoplay = game::autoplay;
using testing_support::GlContext;
using testing_support::TempDir;

constexpr float kSeconds = 16.0f;  // of game time the run lasts

// The player's hands: keys pressed and let go at given frames, before the frame that pumps
// them.
class KeysOnTheQueue : public autoplay::RunView {
 public:
  explicit KeysOnTheQueue(platform::Window& window) : view_(window, {}) {}

  void Attach(platform::Runtime& runtime) override { view_.Attach(runtime); }
  bool Frame(platform::Runtime& runtime, float dt) override {
    Press(frame_++);
    return view_.Frame(runtime, dt);
  }
  bool KeepShowing() const override { return false; }
  void Detach() override { view_.Detach(); }

 private:
  struct Press {
    int frame;
    SDL_Scancode key;
    bool down;
  };

  void Press(int frame) {
    static const struct Press presses[] = {
        {10, SDL_SCANCODE_UP, true},       {250, SDL_SCANCODE_LEFT, true},
        {290, SDL_SCANCODE_LEFT, false},   {400, SDL_SCANCODE_ESCAPE, true},
        {403, SDL_SCANCODE_ESCAPE, false}, {450, SDL_SCANCODE_ESCAPE, true},
        {453, SDL_SCANCODE_ESCAPE, false}, {500, SDL_SCANCODE_LSHIFT, true},
        {530, SDL_SCANCODE_LSHIFT, false}, {600, SDL_SCANCODE_RIGHT, true},
        {640, SDL_SCANCODE_RIGHT, false},  {700, SDL_SCANCODE_SPACE, true},
        {720, SDL_SCANCODE_SPACE, false}};
    for (const struct Press& p : presses) {
      if (p.frame == frame) testing_support::PushKey(p.key, p.down);
    }
  }

  game::window::WindowRunView view_;
  int frame_ = 0;
};

autoplay::AutoplayOptions RaceOptions(const TempDir& dir, const char* data) {
  autoplay::AutoplayOptions options;
  options.mode = autoplay::PlayMode::Race;
  options.level = 20;
  options.seed = 3;
  options.maxSeconds = kSeconds;
  options.dataDirectory = dir / data;
  return options;
}

autoplay::AutoplayResult Replay(const TempDir& dir, const char* data,
                                const std::vector<autoplay::ReplayControls>& frames,
                                const autoplay::PlayableContent& content) {
  autoplay::AutoplayOptions options = RaceOptions(dir, data);
  options.replay = &frames;
  options.replayHands = autoplay::ReplayHands::Keyboard;
  return autoplay::RunAutoplay(options, content);
}

TEST(PlayerReplay, AKeyboardRecordedInTheWindowReplaysHeadlessToTheSameState) {
  GlContext gl(128, 72);
  TC_SKIP_WITHOUT_GL(gl);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  TempDir dir;

  KeysOnTheQueue keys(*gl.window);
  std::vector<autoplay::ReplayControls> recorded;
  autoplay::AutoplayOptions options = RaceOptions(dir, "recording");
  options.view = &keys;
  options.playerDrives = true;
  options.record = &recorded;
  const autoplay::AutoplayResult played = autoplay::RunAutoplay(options, content);
  ASSERT_FALSE(played.stopped);
  ASSERT_EQ(static_cast<int64_t>(recorded.size()), played.frames);
  // The pause crawls the game's time: its frames come on top of the run's.
  EXPECT_GT(played.frames, static_cast<int64_t>(kSeconds / 0.02f) + 40);
  auto count = [&](auto pressed) {
    return std::count_if(recorded.begin(), recorded.end(), pressed);
  };
  EXPECT_GT(count([](const autoplay::ReplayControls& c) { return c.pedal == 127; }), 600);
  EXPECT_EQ(count([](const autoplay::ReplayControls& c) { return c.steer == -127; }), 40);
  EXPECT_EQ(count([](const autoplay::ReplayControls& c) { return c.pause; }), 6);
  EXPECT_EQ(count([](const autoplay::ReplayControls& c) { return c.nitro; }), 30);
  EXPECT_EQ(count([](const autoplay::ReplayControls& c) { return c.handbrake; }), 20);

  const autoplay::AutoplayResult replayed = Replay(dir, "replaying", recorded, content);
  EXPECT_EQ(replayed.stateHash, played.stateHash);
  EXPECT_EQ(replayed.frames, played.frames);
  EXPECT_EQ(replayed.seconds, played.seconds);

  std::vector<autoplay::ReplayControls> straight = recorded;
  for (autoplay::ReplayControls& c : straight) c.steer = 0;
  EXPECT_NE(Replay(dir, "straight", straight, content).stateHash, played.stateHash);
}

}  // namespace
