/*
 * Passes the ad code's messages to the platform log at info level.
 */
#include "ads/Logging.h"

#include "platform/log/Log.h"

namespace game {

void Logging::Log(std::string_view message) {
  platform::log::Info(message);
}

}  // namespace game
