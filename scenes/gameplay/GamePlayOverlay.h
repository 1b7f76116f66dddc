#pragma once
// The in-game overlay of the gameplay scene: one canvas carrying UiManager
// with every panel, text, bar and picture it shows, the heads-up display
// (pause button, nitro gauge, mission clock, start countdown, pickup
// notices), the on-screen touch controls, the settings beside the pause
// panel's buttons, the controls screen behind it, and the mission panel that
// starts a mission from free driving.
// Buttons that only reach UiManager are bound here; the scene binds the rest.

namespace platform {
class Button;
class GameObject;
class Runtime;
class Text;
}  // namespace platform

namespace game {

class UiManager;

namespace scene {

struct GamePlayOverlay {
  UiManager* ui = nullptr;
  platform::Text* timerText = nullptr;             // the mission clock, hidden until it runs
  platform::GameObject* missionPanel = nullptr;    // a mission's name and its start button
  platform::Button* startMissionButton = nullptr;  // unbound: the scene binds it
  platform::GameObject* freeDrivingNotice = nullptr;
  // The pause panel's restart: one button for missions (hidden at first), one for free driving.
  platform::GameObject* restartMissionButton = nullptr;
  platform::GameObject* restartFreeDrivingButton = nullptr;
};

// Call it inside a build scope, so UiManager wakes with its references set.
GamePlayOverlay BuildOverlay(platform::Runtime& runtime);

}  // namespace scene
}  // namespace game
