#pragma once
// The scene tags the game's rules test. An object can carry a tag only once it is
// registered, so the game registers these before any scene is built.

#include <array>

namespace platform {
class Runtime;
}

namespace game::tags {

inline constexpr char kPlayer[] = "Player";
inline constexpr char kCheckpoint[] = "Checkpoint";
inline constexpr char kFinish[] = "Finish";
inline constexpr char kCop[] = "Cop";
inline constexpr char kHurdle[] = "Hurdle";
inline constexpr char kStreetLight[] = "StreetLight";
inline constexpr char kCoins2x[] = "Coins2x";
inline constexpr char kCoins4x[] = "Coins4x";
inline constexpr char kCoins6x[] = "Coins6x";
inline constexpr char kCoins8x[] = "Coins8x";
inline constexpr char kCoins10x[] = "Coins10x";
inline constexpr char kBgSound[] = "BgSound";

inline constexpr std::array<const char*, 12> kAll = {kPlayer,  kCheckpoint,  kFinish,   kCop,
                                                     kHurdle,  kStreetLight, kCoins2x,  kCoins4x,
                                                     kCoins6x, kCoins8x,     kCoins10x, kBgSound};

}  // namespace game::tags

namespace game {

// Adds every game tag to the runtime's registry; tags the engine already has stay as they are.
void RegisterGameTags(platform::Runtime& runtime);

}  // namespace game
