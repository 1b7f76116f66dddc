#pragma once
// The start scene (build index 0): the game's privacy agreement until the
// player agrees once, then the company and game pictures, then "MainMenu".
// It also sets up, once per run, the consent flow that outlives it: the
// consent component (left disabled until the device is online) and the panel
// that shows the consent service's forms.

#include <memory>

namespace platform {
class Runtime;
class SceneManager;
}  // namespace platform

namespace game {

struct GameDataManager;

inline constexpr char kStartSceneName[] = "Start";
inline constexpr int kStartBuildIndex = 0;

// Builds the scene's objects in the active scene, inside a build scope. The catalogue
// gives the buttons their click; without one they are silent.
void BuildStartScene(platform::Runtime& runtime, const GameDataManager* catalogue);
void RegisterStartScene(platform::SceneManager& scenes, std::shared_ptr<GameDataManager> catalogue);

}  // namespace game
