#pragma once
// The player's settings, kept in the save store under the keys of SaveKeys:
// the render scale of the 3D view (the UI stays at the window's size),
// fullscreen, vsync and the two volumes. Values out of range are brought
// into it with a log line; absent ones read as the defaults below.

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
  // The defaults with the two stored volumes, as Load reads them.
  static GameSettings LoadVolumes(const platform::SaveStore& save);
  void Save(platform::SaveStore& save) const;
};

}  // namespace game
