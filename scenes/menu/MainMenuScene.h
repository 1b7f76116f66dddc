#pragma once
// The menu scene "MainMenu" (build index 1): the garage showroom with the
// player's vehicles on its turntable and the camera rig that orbits them,
// the menu's screens (main menu, modes and levels, garage, daily bonus, name,
// quit, messages, loading), and the systems behind them: the content loader,
// the garage spawner, the levels manager, the garage and the daily bonus.
// A level opens "GamePlay" through the loading panel.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Color.h"
#include "scenes/menu/MenuLayout.h"

namespace platform {
class Runtime;
class SceneManager;
}  // namespace platform

namespace game {

struct GameDataManager;

inline constexpr char kMainMenuSceneName[] = "MainMenu";
inline constexpr int kMainMenuBuildIndex = 1;

// What the menu sells and pays: the scene data of its levels, swatches,
// rims, daily rewards and vehicle prices.
struct MainMenuOffers {
  std::vector<scene::MenuMode> modes;  // levels bound to the gameplay scene's missions
  std::vector<scene::MenuSwatch> swatches;
  std::vector<platform::Color> rimColors;
  std::vector<int32_t> dailyRewards;   // seven days
  std::vector<int32_t> vehiclePrices;  // by garage position, which is the vehicle id
};

MainMenuOffers MakeMainMenuOffers();

// Builds the scene's objects in the active scene. The registered builder
// calls it inside the scene's build scope; anyone else opens one first.
void BuildMainMenuScene(platform::Runtime& runtime, std::shared_ptr<GameDataManager> catalogue);

void RegisterMainMenuScene(platform::SceneManager& scenes,
                           std::shared_ptr<GameDataManager> catalogue);

}  // namespace game
