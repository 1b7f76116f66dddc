// Race 20 played from the countdown to the success panel by SDL events alone,
// in a hidden game window: once on the keyboard, once on SDL's virtual game
// controller. The autopilot decides what a player would do; a pair of hands
// turns that into key presses or stick and trigger positions on SDL's queue,
// and the window's own pump hands them to the game. Without hands the car
// wins nothing in the same time.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/RoutePlanners.h"
#include "app/window/WindowedGame.h"
#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/GamePlaySession.h"
#include "tests/support/GlContext.h"
#include "tests/support/SdlEventQueue.h"
#include "ui/UiManager.h"

namespace {

using game::autoplay::Autopilot;
using game::autoplay::DriveCommand;
using testing_support::GlContext;

constexpr int kRace = 20;
constexpr float kObstacleMass = 400.0f;  // kg: lighter bodies are props
constexpr int kMaxFrames = 6000;         // 120 s of game time, twice what a win takes
constexpr float kFrameSeconds = 0.02f;
constexpr float kAxisDeadBand = 0.05f;

using Hands = std::function<void(const DriveCommand&)>;

bool Shown(const platform::Ref<platform::GameObject>& panel) {
  return panel && panel->activeInHierarchy();
}

struct PlayBySdlEvents : testing_support::GamePlaySession {
  // One window for the whole suite: it outlives every test's runtime, whose
  // drawing frees its GL objects in it. Controllers report to a window that
  // never has the focus.
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    gl = new GlContext(128, 72);
  }
  static void TearDownTestSuite() {
    delete gl;
    gl = nullptr;
  }

  void SetUp() override {
    TC_SKIP_WITHOUT_GL(*gl);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what opening the window queued
    game = std::make_unique<game::window::WindowedGame>(*gl->window, h.runtime);
    // What is drawn is not what these tests play; without shadows a frame costs half.
    game->renderer().settings.shadows = false;
  }
  void TearDown() override { game.reset(); }

  platform::Input& input() { return *h.runtime.GetModule<platform::Input>(); }
  void RunFrame() { game->RunFrame(kFrameSeconds); }

  // Plays the race with `hands`, each frame pumping the window's events; true
  // once the success panel is up, false on the failure panel or out of time.
  bool PlayToSuccess(const Hands& hands) {
    Open(kRace);
    Autopilot pilot;
    std::unique_ptr<game::autoplay::RoutePlanner> planner;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
      if (const game::UiManager* ui = game::UiManager::instance()) {
        if (Shown(ui->successPanel)) return true;
        if (Shown(ui->failPanel)) return false;
      }
      game::MissionsManager* race = session->selectedMission_.get();
      const platform::VehicleController* car = PlayerController();
      if (race != nullptr && car != nullptr) {
        if (!planner) planner = game::autoplay::MakeRacePlanner(*race);
        SeeTraffic(*car, pilot);
        planner->Update(h.runtime, *car, pilot);
        hands(pilot.Drive(*car, h.runtime.clock().deltaTime));
      }
      RunFrame();
    }
    return false;
  }

  void SeeTraffic(const platform::VehicleController& car, Autopilot& pilot) {
    pilot.obstacles.clear();
    for (platform::Rigidbody* body : h.runtime.FindObjectsOfType<platform::Rigidbody>()) {
      if (body == car.rigidbody.get() || body->mass < kObstacleMass) continue;
      pilot.obstacles.push_back({body->transform().position(), body->velocity()});
    }
  }

  static GlContext* gl;
  std::unique_ptr<game::window::WindowedGame> game;
};

GlContext* PlayBySdlEvents::gl = nullptr;

TEST_F(PlayBySdlEvents, Race20IsNotWonWithoutHands) {
  EXPECT_FALSE(PlayToSuccess([](const DriveCommand&) {}));
}

// --- the keyboard -----------------------------------------------------------

struct Keyboard {
  PlayBySdlEvents& test;
  bool held[SDL_NUM_SCANCODES] = {};

  void Hold(SDL_Scancode code, bool down) {
    if (held[code] == down) return;
    held[code] = down;
    testing_support::PushKey(code, down);
  }

  // Keys ease the axis towards their end; held while the axis is short of
  // the value asked for and let go once past it, they keep it close.
  void Steer(const char* axis, float wanted, SDL_Scancode negative, SDL_Scancode positive) {
    const float now = test.input().GetAxis(axis);
    const bool idle = std::abs(wanted) < kAxisDeadBand;
    Hold(positive, !idle && wanted > 0.0f && now < wanted);
    Hold(negative, !idle && wanted < 0.0f && now > wanted);
  }

  void operator()(const DriveCommand& command) {
    Steer("Horizontal", command.steer, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT);
    Steer("Vertical", command.pedal, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP);
    Hold(SDL_SCANCODE_LSHIFT, command.boost);
  }
};

TEST_F(PlayBySdlEvents, Race20IsWonOnTheKeyboardAlone) {
  Keyboard keys{*this};
  EXPECT_TRUE(PlayToSuccess([&](const DriveCommand& c) { keys(c); }));
  EXPECT_EQ(input().gamepadCount(), 0u);
}

// --- the game controller ------------------------------------------------------

struct VirtualPad {
  SDL_Joystick* joystick = nullptr;
  int index = -1;

  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Virtual pad";
    index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) joystick = SDL_JoystickOpen(index);
  }
  ~VirtualPad() {
    if (joystick != nullptr) SDL_JoystickClose(joystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
  }

  void Axis(SDL_GameControllerAxis axis, float value) {
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(std::lround(value * 32767.0f)));
  }
  // The joystick's full range stands for the trigger's travel.
  void Trigger(SDL_GameControllerAxis axis, float pull) {
    SDL_JoystickSetVirtualAxis(joystick, axis,
                               static_cast<Sint16>(std::lround(-32768.0f + pull * 65535.0f)));
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
  }
};

TEST_F(PlayBySdlEvents, Race20IsWonOnAGameControllerAlone) {
  VirtualPad pad;
  ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0.0f);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  RunFrame();
  ASSERT_EQ(input().gamepadCount(), 1u) << "plugged in through the window's events";
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  RunFrame();
  ASSERT_GT(input().GetGamepadAxis(platform::GamepadAxis::RightTrigger), 0.99f);
  pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.0f);
  RunFrame();
  ASSERT_EQ(input().GetGamepadAxis(platform::GamepadAxis::RightTrigger), 0.0f);

  EXPECT_TRUE(PlayToSuccess([&](const DriveCommand& c) {
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.steer);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, std::max(c.pedal, 0.0f));
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, std::max(-c.pedal, 0.0f));
    pad.Button(SDL_CONTROLLER_BUTTON_A, c.boost);
  }));
}

}  // namespace
