#pragma once
// The gameplay scene "GamePlay" (build index 2): the content loader and the
// spawner with every mission, the mission assistant and its open-world start
// point, the overlay, slow motion, the global mission events, the mission
// clock, the main camera, the sun and the day and night cycle that drives
// it, the scene's sounds, and the scripted events of free driving. The town itself is spawned by
// the content loader (map id 1).

#include <memory>

namespace platform {
class Runtime;
class SceneManager;
}  // namespace platform

namespace game {

struct GameDataManager;

inline constexpr char kGamePlaySceneName[] = "GamePlay";
inline constexpr int kGamePlayBuildIndex = 2;

// Builds the scene's objects in the active scene. The registered builder
// calls it inside the scene's build scope; anyone else opens one first.
void BuildGamePlayScene(platform::Runtime& runtime, std::shared_ptr<GameDataManager> catalogue);

void RegisterGamePlayScene(platform::SceneManager& scenes,
                           std::shared_ptr<GameDataManager> catalogue);

}  // namespace game
