// The window pauses the application once when it loses focus or is
// minimised and resumes it once when it is back, asks the runtime to quit,
// hands input events to its sinks, and says why when it cannot open.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvents.h"
#include "tests/support/GlContext.h"
#include "tests/support/Harness.h"

namespace {

using platform::Window;
using testing_support::GlContext;
using testing_support::Harness;

// Synthetic events go onto SDL's own queue, the harness runs a frame, and two recorders show where
// each event ended up: one collects the pause calls a component receives, the other the event
// types the window forwards to a sink. The fixture ties both to one window and one runtime, and a
// test may push events only after setup has flushed the queue, added the events module and run a
// first frame. The last two tests open a window of their own and run no frames.
struct PauseRecorder : platform::Component {
  std::vector<bool> calls;
  void OnAppPaused(bool paused) override { calls.push_back(paused); }
};

// Keeps only the event types, in order of arrival, so one comparison checks both what came and in
// which order.
struct EventRecorder : platform::WindowEventSink {
  std::vector<Uint32> types;
  void OnEvent(const SDL_Event& event) override { types.push_back(event.type); }
};

void PushWindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  // SDL copies the event into its queue, so the local may go out of scope before the next frame
  // reads it.
  SDL_PushEvent(&event);
}

void PushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

struct WindowFrames : ::testing::Test {
  void SetUp() override {
    // A skip here also keeps the test body from running, so the null recorder is never used.
    if (!gl.ok()) GTEST_SKIP() << "No window: " << gl.failure;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued
    h.runtime.AddModule<platform::WindowEvents>(*gl.window, h.runtime);
    recorder = &h.Create("Listener").AddComponent<PauseRecorder>();
    gl.window->AddSink(&sink);
    h.RunFrames(1);  // the recorder's first tick: from then on it hears pauses
  }

  // Declared before the harness and so destroyed after it: the events module holds a reference to
  // this window.
  GlContext gl;
  Harness h;
  PauseRecorder* recorder = nullptr;
  EventRecorder sink;
};

TEST_F(WindowFrames, FocusAndMinimisePauseOnceAndComingBackResumesOnce) {
  // Two reasons to pause fall in one frame, yet a single call is expected; the pair below does the
  // same for resuming.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  h.RunFrames(1);
  EXPECT_EQ(recorder->calls, std::vector<bool>{true}) << "paused in the frame the events came";
  EXPECT_TRUE(gl.window->applicationPaused());

  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  h.RunFrames(1);
  EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false}));

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  h.RunFrames(1);
  EXPECT_EQ(recorder->calls.size(), 2u) << "focus gained while running changes nothing";
  EXPECT_TRUE(sink.types.empty()) << "focus events are the window's own";
}

TEST_F(WindowFrames, InputEventsGoToTheSinksAndQuitToTheRuntime) {
  PushKey(SDLK_w);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  SDL_PushEvent(&finger);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  SDL_PushEvent(&button);
  h.RunFrames(1);
  EXPECT_EQ(sink.types,
            (std::vector<Uint32>{SDL_KEYDOWN, SDL_FINGERDOWN, SDL_CONTROLLERBUTTONDOWN}));
  EXPECT_FALSE(h.runtime.quitRequested());

  gl.window->RemoveSink(&sink);
  PushKey(SDLK_a);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  h.RunFrames(1);
  EXPECT_EQ(sink.types.size(), 3u) << "a removed sink hears nothing";
  EXPECT_TRUE(h.runtime.quitRequested());
}

TEST_F(WindowFrames, FullscreenKeysAreTheWindowsOwn) {
  PushKey(SDLK_RETURN);  // Enter alone is the game's
  h.RunFrames(1);
  EXPECT_EQ(sink.types, std::vector<Uint32>{SDL_KEYDOWN});
  // Cleared so that the check below concerns the two fullscreen keys alone.
  sink.types.clear();
  const bool before = gl.window->fullscreen();
  // Alt+Enter and F11 each toggle once, so the mode ends where it began, whichever that was.
  PushKey(SDLK_RETURN, KMOD_LALT);
  PushKey(SDLK_F11);
  h.RunFrames(1);
  EXPECT_TRUE(sink.types.empty()) << "the fullscreen keys do not reach the game";
  EXPECT_EQ(gl.window->fullscreen(), before) << "toggled twice";
}

TEST(Window, OpensHiddenAtTheReferenceSize) {
  GlContext gl(1280, 720);
  TC_SKIP_WITHOUT_GL(gl);
  EXPECT_EQ(gl.window->drawableWidth(), 1280);
  EXPECT_EQ(gl.window->drawableHeight(), 720);
  EXPECT_FALSE(gl.window->vsync());
}

TEST(Window, AVisibleWindowWithoutADisplaySaysWhyItDidNotOpen) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  platform::WindowSettings settings;
  platform::WindowOpening opened = Window::Open(settings);
  // Clears the hint before the checks, so that later tests do not inherit the offscreen driver.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
  EXPECT_EQ(opened.window, nullptr);
  EXPECT_EQ(opened.failure, "there is no display (SDL's video driver is offscreen)");
}

}  // namespace
