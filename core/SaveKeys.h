#pragma once
// Every key the game keeps in the save store. Fixed keys are constants here; the keys of
// levels, vehicles and skins are composed from a prefix (or a designer's name) and an id.

#include <cstdint>
#include <string>
#include <string_view>

namespace game::savekeys {

inline constexpr char kCash[] = "Cash";                              // int, seeded to 500
inline constexpr char kGold[] = "Gold";                              // int, seeded to 5
inline constexpr char kScore[] = "Score";                            // int, high-score total
inline constexpr char kCurrentMissionID[] = "CurrentMissionID";      // int, last level chosen
inline constexpr char kPlayerName[] = "playerName";                  // text
inline constexpr char kFirstTime[] = "FirstTime";                    // flag, menu opened once
inline constexpr char kOn1stTimeStratGame[] = "On1stTimeStratGame";  // flag, cut scene started
inline constexpr char kSelectedVehicle[] = "SelectedVehicle";        // int, vehicle id
inline constexpr char kSelectedSkinID[] = "SelectedSkinID";          // int, one for all vehicles
inline constexpr char kSelectedSkin[] = "selectedSkin";              // text, skin name
inline constexpr char kGDPRConsentAd[] = "GDPRConsentAd";            // flag, privacy agreed
inline constexpr char kDailyBonus[] = "DailyBonus";                  // text, date of last claim
inline constexpr char kBonusDay[] = "BonusDay";                      // int, 0-6
inline constexpr char kBonusComplete[] = "BonusComplete";            // flag
inline constexpr char kBgSoundVolume[] = "BgSoundVolume";            // float, seeded to 0.6
inline constexpr char kSoundVolume[] = "SoundVolume";                // float
// Display settings (see GameSettings), read by the window at start.
inline constexpr char kRenderScale[] = "RenderScale";  // float, 0.25-1.0 of the window, 3D only
inline constexpr char kFullscreen[] = "Fullscreen";    // flag
inline constexpr char kVsync[] = "Vsync";              // flag, on when absent

// Prefixes of composed keys: "Level" + level id, "playerVehicle" + vehicle id. Colour skins
// use the vehicle's name as their prefix.
inline constexpr char kLevelPrefix[] = "Level";
inline constexpr char kPlayerVehiclePrefix[] = "playerVehicle";

// Flags mean yes at exactly this value and no at any other.
inline constexpr int32_t kFlagSet = 1;

// prefix + id in plain decimal digits, no separator, no leading zeros: ("Level", 12) is
// "Level12", ("Truck", -3) is "Truck-3".
std::string ComposeKey(std::string_view prefix, int32_t id);

}  // namespace game::savekeys
