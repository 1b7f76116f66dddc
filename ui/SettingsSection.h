#pragma once
// The settings on the pause panel: render scale, fullscreen, vsync and the
// two volumes. Each change is saved at once: the display settings here (the
// window reads them as it runs), the volumes through the sound manager.

#include "core/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

class SettingsSection : public platform::Component {
 public:
  static constexpr const char* kOnText = "开";
  static constexpr const char* kOffText = "关";

  platform::Ref<platform::Slider> renderScale;
  platform::Ref<platform::Slider> musicVolume;
  platform::Ref<platform::Slider> soundVolume;
  platform::Ref<platform::Text> fullscreenText;
  platform::Ref<platform::Text> vsyncText;

  const GameSettings& settings() const { return settings_; }
  void ToggleFullscreen();
  void ToggleVsync();

  // Shows the saved settings and saves every change of a slider.
  void OnCreated() override;

 private:
  using Store = void (*)(SettingsSection&);
  void Follow(const platform::Ref<platform::Slider>& slider, float GameSettings::*field, float min,
              float max, Store store);
  void Changed();

  GameSettings settings_;
};

}  // namespace game
