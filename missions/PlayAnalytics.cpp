#include "missions/PlayAnalytics.h"

#include <array>
#include <string>

#include "core/GameManager.h"
#include "missions/MissionsManager.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/sdk/analytics/Analytics.h"

namespace game {
namespace {

struct EventNames {
  const char* missionPrefix;  // before the mission's name and id; null: none with a mission
  const char* freeDriving;    // logged without a mission; null: nothing
};

// In the order of PlayEvent.
constexpr std::array<EventNames, 8> kNames{{
    {"LevelStart_Mode_", "LevelStart_On OpenWorld"},
    {"GamePause_Mode_", nullptr},
    {"GameResume_Mode_", nullptr},
    {"GameRestart_Mode_", nullptr},
    {nullptr, "GameRestart_Mode_ Open World"},
    {"HomeMode_", nullptr},
    {"GameSuccess_Mode_", nullptr},
    {"Gamefail_Mode_", nullptr},
}};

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
  const EventNames& names = kNames[static_cast<size_t>(event)];
  if (mission != nullptr && names.missionPrefix != nullptr) {
    LogAnalyticsEvent(runtime, names.missionPrefix + mission->missionName + "_Level_" +
                                   std::to_string(mission->missionID));
  } else if (names.freeDriving != nullptr) {
    LogAnalyticsEvent(runtime, names.freeDriving);
  }
}

}  // namespace game
