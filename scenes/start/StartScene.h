#pragma once
// The start scene (build index 0): the game's privacy agreement until the
// player agrees once, then the company and game pictures, then "MainMenu".
// It also sets up, once per run, the consent flow that outlives it: the
// consent component (left disabled until the device is online) and the panel
// that shows the consent service's forms.

namespace platform {
class Runtime;
class SceneManager;
}  // namespace platform

namespace game {

inline constexpr char kStartSceneName[] = "Start";
inline constexpr int kStartBuildIndex = 0;

// Builds the scene's objects in the active scene, inside a build scope.
void BuildStartScene(platform::Runtime& runtime);
void RegisterStartScene(platform::SceneManager& scenes);

}  // namespace game
