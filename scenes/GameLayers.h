#pragma once
// The physics and camera layers of the game's scenes.

namespace platform {
class Runtime;
}

namespace game::layers {

inline constexpr int kDefault = 0;
inline constexpr int kRoad = 8;       // drivable surfaces
inline constexpr int kVehicle = 9;    // every car, player or not
inline constexpr int kBuilding = 10;  // buildings, walls, kerbs
inline constexpr int kProp = 11;      // street furniture that can be knocked over
inline constexpr int kVolume = 12;    // trigger volumes: checkpoints, finish lines, pickups
inline constexpr int kMinimap = 13;   // drawn by the minimap's camera only: its route line

}  // namespace game::layers

namespace game {

// Names the layers above in the runtime's registry.
void RegisterGameLayers(platform::Runtime& runtime);

}  // namespace game
