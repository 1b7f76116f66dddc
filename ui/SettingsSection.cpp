#include "ui/SettingsSection.h"

#include "platform/core/Runtime.h"

namespace game {
namespace {

void ShowFlag(const platform::Ref<platform::Text>& text, bool on) {
  if (text) text->text = on ? SettingsSection::kOnText : SettingsSection::kOffText;
}

}  // namespace

void SettingsSection::OnCreated() {
  settings_ = GameSettings::Load(runtime().save());
  Follow(renderScale, &GameSettings::renderScale, GameSettings::kMinRenderScale,
         GameSettings::kMaxRenderScale);
  Follow(musicVolume, &GameSettings::musicVolume, 0.0f, 1.0f);
  Follow(soundVolume, &GameSettings::soundVolume, 0.0f, 1.0f);
  ShowFlag(fullscreenText, settings_.fullscreen);
  ShowFlag(vsyncText, settings_.vsync);
}

void SettingsSection::Follow(const platform::Ref<platform::Slider>& slider,
                             float GameSettings::*field, float min, float max) {
  if (!slider) return;
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  slider->SetValueWithoutNotify(settings_.*field);
  slider->onValueChanged.AddListener([self = platform::Ref<SettingsSection>(this), field](float v) {
    if (SettingsSection* s = self.get()) {
      s->settings_.*field = v;
      s->Changed();
    }
  });
}

void SettingsSection::ToggleFullscreen() {
  settings_.fullscreen = !settings_.fullscreen;
  ShowFlag(fullscreenText, settings_.fullscreen);
  Changed();
}

void SettingsSection::ToggleVsync() {
  settings_.vsync = !settings_.vsync;
  ShowFlag(vsyncText, settings_.vsync);
  Changed();
}

void SettingsSection::Changed() {
  settings_.Save(runtime().save());
}

}  // namespace game
