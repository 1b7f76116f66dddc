#pragma once
// The ad code's log lines: one platform log line per message.

#include <string_view>

namespace game {

class Logging {
 public:
  static void Log(std::string_view message);
};

}  // namespace game
