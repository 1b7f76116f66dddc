#include <map>
#include <string>

#include "scenes/gameplay/GamePlayMissions.h"
#include "scenes/menu/MainMenuScene.h"

namespace game {
namespace {

using scene::MenuLevel;
using scene::MenuMode;

struct LevelText {
  const char* title;
  const char* description;
  int32_t price;  // to unlock; the first level of a mode is free whatever it says
  std::vector<float> values;
};

// The levels as the menu shows them, by mission id.
const std::map<int32_t, LevelText>& LevelTexts() {
  static const std::map<int32_t, LevelText> texts{
      {20, {"市中心冲刺", "在市中心街道上击败三名对手", 0, {0.2f, 0.4f, 0.3f}}},
      {21, {"河畔冲刺", "沿河道路上与四名对手竞速", 150, {0.4f, 0.6f, 0.4f}}},
      {22, {"午夜冲刺", "更长的赛道，更快的对手", 400, {0.6f, 0.4f, 0.6f}}},
      {23, {"环城大赛", "绕城一周，对抗五名车手", 600, {0.8f, 0.9f, 0.8f}}},
      {30, {"火热追击", "甩开两辆警车", 0, {0.4f, 0.3f, 0.4f}}},
      {31, {"高速逃亡", "四辆警车围追堵截", 250, {0.8f, 0.7f, 0.7f}}},
      {40, {"检查点冲刺", "限时通过五个检查点", 0, {0.3f, 0.1f, 0.3f}}},
      {41, {"城市巡游", "限时通过八个检查点", 100, {0.5f, 0.1f, 0.5f}}},
  };
  return texts;
}

MenuLevel LevelOf(const scene::MissionListing& mission) {
  MenuLevel level;
  level.id = mission.missionID;
  const auto found = LevelTexts().find(mission.missionID);
  if (found == LevelTexts().end()) {
    level.title = mission.missionName;
    level.values = {0.5f, 0.5f, 0.5f};
    return level;
  }
  level.title = found->second.title;
  level.description = found->second.description;
  level.price = found->second.price;
  level.values = found->second.values;
  return level;
}

// One mode per kind of mission, in the order the scene lists its missions.
std::vector<MenuMode> Modes() {
  std::vector<MenuMode> modes{{1, "竞速赛", AiVehicleTypes::RacingVehicles, {}},
                              {2, "警察追逐", AiVehicleTypes::CopVehicles, {}},
                              {3, "检查点赛", AiVehicleTypes::None, {}}};
  for (const scene::MissionListing& mission : scene::ListMissions()) {
    for (MenuMode& mode : modes) {
      if (mode.kind == mission.kind) mode.levels.push_back(LevelOf(mission));
    }
  }
  for (MenuMode& mode : modes) {
    if (!mode.levels.empty()) mode.levels.front().price = 0;
  }
  return modes;
}

}  // namespace

MainMenuOffers MakeMainMenuOffers() {
  MainMenuOffers offers;
  offers.modes = Modes();
  offers.swatches = {
      {1, "烈焰红", {0.85f, 0.08f, 0.08f, 1.0f}, 50},
      {2, "天空蓝", {0.2f, 0.55f, 0.95f, 1.0f}, 50},
      {3, "珍珠白", {0.94f, 0.94f, 0.92f, 1.0f}, 100},
      {4, "曜石黑", {0.06f, 0.06f, 0.07f, 1.0f}, 100},
      {5, "赛道黄", {0.98f, 0.8f, 0.08f, 1.0f}, 150},
      {6, "森林绿", {0.1f, 0.5f, 0.22f, 1.0f}, 150},
      {7, "日落橙", {0.98f, 0.45f, 0.1f, 1.0f}, 200},
      {8, "皇家紫", {0.45f, 0.18f, 0.7f, 1.0f}, 250},
  };
  offers.rimColors = {{0.75f, 0.75f, 0.78f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f},
                      {0.85f, 0.7f, 0.2f, 1.0f},   {0.8f, 0.1f, 0.1f, 1.0f},
                      {0.2f, 0.5f, 0.95f, 1.0f},   {0.95f, 0.95f, 0.95f, 1.0f}};
  offers.dailyRewards = {100, 150, 200, 250, 300, 400, 500};
  // A new player buys the second car on the first day: 500 to start, the first bonus
  // (100 + 150) and one won level (200 to 299) come to 950 at least.
  offers.vehiclePrices = {0, 800, 1500, 3000};
  return offers;
}

}  // namespace game
