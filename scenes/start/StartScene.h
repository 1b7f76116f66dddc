#pragma once
// The start scene (build index 0): the game's privacy agreement until the
// player agrees once, then the company and game pictures, then "MainMenu".
// It also sets up, once per run, the object that outlives it: the ad manager
// and the consent component (both left disabled until the device is online,
// when Ads_Active switches them on) and the panel that shows the consent
// service's forms.

#include <memory>

namespace platform {
class Runtime;
class SceneManager;
}  // namespace platform

namespace game {

struct GameDataManager;

inline constexpr char kStartSceneName[] = "Start";
inline constexpr int kStartBuildIndex = 0;
inline constexpr char kAdsObjectName[] = "Ads Manager";

// Builds the scene's objects in the active scene, inside a build scope. The catalogue
// gives the buttons their click; without one they are silent.
void BuildStartScene(platform::Runtime& runtime, const GameDataManager* catalogue);
void RegisterStartScene(platform::SceneManager& scenes, std::shared_ptr<GameDataManager> catalogue);
// The start scene's object that survives scene changes, once per run: a run that opens a later
// scene first (the menu's scripted run) sets it up as the start scene would have. The ad
// manager and Ads_Active are there only where the runtime has the ad SDK.
void AddAdsObject(platform::Runtime& runtime, const GameDataManager* catalogue);

}  // namespace game
