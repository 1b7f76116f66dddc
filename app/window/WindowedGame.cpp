#include "app/window/WindowedGame.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>

#include "app/window/AdOverlay.h"
#include "app/window/UiDrawing.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/device/AddressOpener.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/vehicle/VehicleSettings.h"

namespace game::window {
namespace {

constexpr float kLongestFrame = 0.1f;  // s of game a frame may run at most

platform::Input& InputOf(platform::Runtime& runtime) {
  platform::Input* input = runtime.GetModule<platform::Input>();
  if (input == nullptr) input = &runtime.AddModule<platform::Input>(runtime);
  return *input;
}

}  // namespace

void WindowedGame::InputSink::OnEvent(const SDL_Event& event) {
  platform::TranslateSdlEvent(event, input_);
}

WindowedGame::WindowedGame(platform::Window& window, platform::Runtime& runtime)
    : window_(window),
      runtime_(runtime),
      input_(InputOf(runtime)),
      ui_(runtime.GetModule<platform::UiEventSystem>()),
      renderer_(runtime.AddModule<platform::Renderer>(runtime)),
      sink_(input_) {
  runtime.AddModule<UiDrawing>(runtime);
  AddAdOverlay(runtime);
  // SDL hands the address to the desktop's opener directly, with no shell between.
  runtime.AddModule<platform::AddressOpener>(
      [](const std::string& address) { return SDL_OpenURL(address.c_str()) == 0; });
  window_.AddSink(&sink_);
  FollowDrawnPlacements();
  // Read once with its log line for a value out of range, which is then stored in range, so
  // the per-frame reads below are quiet. The window opened before the store could be read:
  // what the player chose applies now, before the first frame.
  const GameSettings stored = GameSettings::Load(runtime.save());
  stored.Save(runtime.save());
  GameSettings opened = stored;
  opened.fullscreen = window_.fullscreen();
  opened.vsync = window_.vsync();
  Apply(stored, opened);
  SDL_StopTextInput();
  OpenSound();
}

WindowedGame::~WindowedGame() {
  window_.RemoveSink(&sink_);
  if (textInput_) SDL_StopTextInput();
}

float WindowedGame::ClampedDelta(float seconds) {
  return std::clamp(seconds, 0.0f, kLongestFrame);
}

bool WindowedGame::RunFrame(float dt, const std::filesystem::path& screenshot) {
  const int width = window_.drawableWidth();
  const int height = window_.drawableHeight();
  input_.screenSize = {static_cast<float>(width), static_cast<float>(height)};
  window_.PumpEvents(runtime_);
  FollowTextInput();
  FollowSettings();
  renderer_.SetOutputSize(width, height);
  if (auto* drawing = runtime_.GetModule<UiDrawing>()) drawing->SetOutputSize(width, height);
  runtime_.Frame(dt);
  const bool written = screenshot.empty() || platform::WriteScreenshot(screenshot, width, height);
  window_.Present();
  return written;
}

// The keyboard types text only while an input field is being edited.
void WindowedGame::FollowTextInput() {
  const bool wanted = ui_ != nullptr && ui_->wantsTextInput();
  if (wanted == textInput_) return;
  textInput_ = wanted;
  if (wanted) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Chase cameras follow their car where it is drawn, between fixed steps, so
// it does not shake against the scene.
void WindowedGame::FollowDrawnPlacements() {
  if (auto* vehicles = runtime_.GetModule<platform::VehicleSettings>()) {
    vehicles->camerasFollowDrawnPlacement = true;
  }
}

// A shown window plays its game's sound on the sound card, unless the mix
// already goes elsewhere (a WAV file); a hidden one only takes pictures.
void WindowedGame::OpenSound() {
  auto* audio = runtime_.GetModule<platform::Audio>();
  if (window_.hidden() || audio == nullptr || !audio->device().isNull()) return;
  std::string failure;
  if (std::unique_ptr<platform::SdlAudioDevice> device = platform::SdlAudioDevice::Open(failure)) {
    audio->SetDevice(std::move(device));
    return;
  }
  platform::log::Info("No sound device (" + failure + "): playing silent");
}

// The settings section of the pause panel stores its changes at once; they apply
// the frame after, without a restart.
void WindowedGame::FollowSettings() {
  Apply(GameSettings::LoadDisplay(runtime_.save()), settings_);
}

// The window changes only where `stored` differs from `from`, so fullscreen
// toggled by its key stays until the stored setting itself changes.
void WindowedGame::Apply(const GameSettings& stored, const GameSettings& from) {
  renderer_.settings.renderScale = stored.renderScale;
  if (stored.fullscreen != from.fullscreen) window_.SetFullscreen(stored.fullscreen);
  if (stored.vsync != from.vsync) window_.SetVsync(stored.vsync);
  settings_ = stored;
}

}  // namespace game::window
