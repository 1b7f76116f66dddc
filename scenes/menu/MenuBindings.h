#pragma once
// The menu's buttons bound to the components behind them, as scene data
// binds them: each press reaches its component through the component's
// public operations.

namespace game {
class GUI_DailyBonus_Script;
class LevelsManager;
class MainMenuDataSpawner;
class VehicleSelectionScript;
}  // namespace game

namespace game::scene {

struct MenuLayout;

struct MenuParts {
  const MenuLayout& layout;
  LevelsManager& menu;
  VehicleSelectionScript& garage;
  GUI_DailyBonus_Script& bonus;
  MainMenuDataSpawner& spawner;
};

void BindMenu(const MenuParts& parts);

}  // namespace game::scene
