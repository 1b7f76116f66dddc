#pragma once
// The end of the running mission as the screens show it. The success and
// failure sequences call these when their panel opens: the mission records
// its outcome (the first one stays) and ends its clock, then its event list
// runs (when set) and the global one after it.

namespace platform {
class Runtime;
}

namespace game {

void MissionSucceeded(const platform::Runtime& runtime);
// An arrest raised its own events already: it passes false.
void MissionFailed(const platform::Runtime& runtime, bool raiseFailEvents);

}  // namespace game
