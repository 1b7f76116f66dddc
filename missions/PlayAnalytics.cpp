#include "missions/PlayAnalytics.h"

#include <string>

#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/Analytics.h"

namespace game {
namespace {

// The event's name before the mission's name and id.
const char* MissionPrefix(PlayEvent event) {
  switch (event) {
    case PlayEvent::Start:
      return "LevelStart_Mode_";
    case PlayEvent::Pause:
      return "GamePause_Mode_";
    case PlayEvent::Resume:
      return "GameResume_Mode_";
    case PlayEvent::Restart:
      return "GameRestart_Mode_";
    case PlayEvent::Home:
      return "HomeMode_";
    case PlayEvent::Success:
      return "GameSuccess_Mode_";
    case PlayEvent::Fail:
      return "Gamefail_Mode_";
    case PlayEvent::FreeDrivingRestart:
      break;
  }
  return nullptr;
}

// The name free driving logs for the event, or null when it logs none.
const char* FreeDrivingName(PlayEvent event) {
  switch (event) {
    case PlayEvent::Start:
      return "LevelStart_On OpenWorld";
    case PlayEvent::FreeDrivingRestart:
      return "GameRestart_Mode_ Open World";
    default:
      return nullptr;
  }
}

void LogAnalyticsEvent(platform::Runtime& runtime, const std::string& name) {
  // The analytics service writes its own log line for each event.
  if (auto* analytics = runtime.GetModule<platform::Analytics>()) {
    analytics->LogEvent(name);
  } else {
    platform::log::Info(name);
  }
}

}  // namespace

void LogPlayEvent(platform::Runtime& runtime, PlayEvent event) {
  GameManager* session = GameManager::instance();
  const MissionsManager* mission = session != nullptr ? session->selectedMission_.get() : nullptr;
  const char* prefix = MissionPrefix(event);
  if (mission != nullptr && prefix != nullptr) {
    LogAnalyticsEvent(
        runtime, prefix + mission->missionName + "_Level_" + std::to_string(mission->missionID));
  } else if (const char* name = FreeDrivingName(event)) {
    LogAnalyticsEvent(runtime, name);
  }
}

}  // namespace game
