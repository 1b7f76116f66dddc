/*
 * Loads the settings once, ties each slider to one field of them, and writes changes back. A
 * slider move updates the field first and then calls that slider's store function; the toggles
 * flip their field, redraw its label and save.
 */
#include "ui/SettingsSection.h"

#include "platform/core/Runtime.h"
#include "world/SoundsManager.h"

namespace game {
namespace {

void ShowFlag(const platform::Ref<platform::Text>& text, bool on) {
  if (text) text->text = on ? SettingsSection::kOnText : SettingsSection::kOffText;
}

void StoreMusicVolume(SettingsSection& s) {
  // With no sound manager the new value stays in settings_ only.
  if (SoundsManager* sounds = SoundsManager::instance()) {
    sounds->SetBGSoundVolume(s.settings().musicVolume);
  }
}

void StoreSoundVolume(SettingsSection& s) {
  if (SoundsManager* sounds = SoundsManager::instance()) {
    sounds->SoundVolumeSlider(s.settings().soundVolume);
  }
}

}  // namespace

void SettingsSection::OnCreated() {
  // Must come before the Follow calls, which show the loaded values.
  settings_ = GameSettings::Load(runtime().save());
  Follow(renderScale, &GameSettings::renderScale, GameSettings::kMinRenderScale,
         GameSettings::kMaxRenderScale, [](SettingsSection& s) { s.Changed(); });
  Follow(musicVolume, &GameSettings::musicVolume, 0.0f, 1.0f, &StoreMusicVolume);
  Follow(soundVolume, &GameSettings::soundVolume, 0.0f, 1.0f, &StoreSoundVolume);
  ShowFlag(fullscreenText, settings_.fullscreen);
  ShowFlag(vsyncText, settings_.vsync);
}

void SettingsSection::Follow(const platform::Ref<platform::Slider>& slider,
                             float GameSettings::*field, float min, float max, Store store) {
  if (!slider) return;
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  // Set after the range, so the value is not clamped to the old limits, and without notifying, so
  // showing a setting does not store it.
  slider->SetValueWithoutNotify(settings_.*field);
  slider->onValueChanged.AddListener(
      [self = platform::Ref<SettingsSection>(this), field, store](float v) {
        // The slider may outlive this section; its listener then does nothing.
        if (SettingsSection* s = self.get()) {
          s->settings_.*field = v;
          store(*s);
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
