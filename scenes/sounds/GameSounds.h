#pragma once
// The game's sound bank and volumes, one per runtime: the catalogue's clips
// for the components that make the cars, the countdown and the pickups heard,
// and the stored effects volume applied to the mixer's effects bus from the
// first frame on, and again whenever the pause panel's slider stores a new
// one. Sources tagged "BgSound" play on the music bus, at the volume the
// sound manager gave them when they started.

#include <optional>

#include "core/GameDataManager.h"
#include "platform/core/RuntimeModule.h"

namespace platform {
class Runtime;
}

namespace game {

class GameSounds : public platform::RuntimeModule {
 public:
  GameSounds(platform::Runtime& runtime, SoundsData sounds);

  // The runtime's clips, or null when the game's sounds were not set up in
  // it (a bare test runtime): then nothing sounds.
  static const SoundsData* In(platform::Runtime& runtime);
  const SoundsData& sounds() const { return sounds_; }

  void FrameStarted() override;

 private:
  // What the save store holds for the volumes, as read: a change reloads them.
  struct Stored {
    bool hasSound = false;
    float sound = 0.0f;
    bool operator==(const Stored&) const = default;
  };
  Stored Read() const;

  platform::Runtime& runtime_;
  SoundsData sounds_;
  std::optional<Stored> applied_;
};

}  // namespace game
