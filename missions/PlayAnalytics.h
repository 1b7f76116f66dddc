#pragma once
// The analytics events of play. The events of a running mission carry its
// name and id ("GamePause_Mode_" + name + "_Level_" + id); the same events
// without a mission are not logged, except the two that free driving has.
// Every event also reaches the diagnostic log.

namespace platform {
class Runtime;
}

namespace game {

enum class PlayEvent {
  Start,               // "LevelStart_Mode_…", in free driving "LevelStart_On OpenWorld"
  Pause,               // "GamePause_Mode_…"
  Resume,              // "GameResume_Mode_…"
  Restart,             // "GameRestart_Mode_…"
  FreeDrivingRestart,  // "GameRestart_Mode_ Open World", with or without a mission
  Home,                // "HomeMode_…"
  Success,             // "GameSuccess_Mode_…"
  Fail,                // "Gamefail_Mode_…"
};

void LogPlayEvent(platform::Runtime& runtime, PlayEvent event);

}  // namespace game
