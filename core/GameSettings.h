#pragma once
// The player's settings, kept in the save store under the keys of SaveKeys:
// the render scale of the 3D view (the UI stays at the window's size),
// fullscreen, vsync and the two volumes. Values out of range are brought
// into it with a log line; absent ones read as the defaults below. The
// display settings are stored here; the volumes are the sound manager's to
// store (SoundsManager).

namespace platform {
class SaveStore;
}

namespace game {

struct GameSettings {
  static constexpr float kMinRenderScale = 0.25f;
  static constexpr float kMaxRenderScale = 1.0f;

  float renderScale = kMaxRenderScale;
  bool fullscreen = false;
  bool vsync = true;
  float musicVolume = 0.6f;
  float soundVolume = 1.0f;

  static GameSettings Load(const platform::SaveStore& save);
  // The defaults with the two stored volumes alone.
  static GameSettings LoadVolumes(const platform::SaveStore& save);
  // The display settings alone; the volumes keep the defaults.
  static GameSettings LoadDisplay(const platform::SaveStore& save);
  // The display settings.
  void Save(platform::SaveStore& save) const;
};

}  // namespace game
