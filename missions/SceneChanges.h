#pragma once
// The scene changes of play, through the content loader: the gameplay scene
// reloaded for a mission or for free driving, and the way back to the menu.
// The session learns the mode of play first, so the next gameplay scene
// spawns what it should, unless a change is under way already: that one goes
// ahead with its own mode. Without a content loader nothing changes but the
// session, and an error line says why.

namespace game {

inline constexpr char kGamePlayScene[] = "GamePlay";
inline constexpr char kMainMenuScene[] = "MainMenu";

// A mission from free driving: the session's mission id is set already.
void ReloadForMission();
// The running mission again, from no collected checkpoints.
void RestartMission();
// Free driving again, from no collected checkpoints.
void RestartFreeDriving();
void LeaveForMainMenu();

}  // namespace game
