/*
 * Runs scene events from a list, either through a task that waits out the entry's delay or
 * directly.
 */
#include "world/CustomEventsAndProperties.h"

#include "platform/core/GameObject.h"
#include "platform/tasks/Waits.h"

namespace game {

void CustomEventsAndProperties::CallCustomEvent() {
  // Tests the object's own flag, not its parents'.
  if (customEvent.empty() || !gameObject().activeSelf()) return;
  StartTask(CallingEventWithDelay(customEvent.front()));
}

// With duplicate names, only the earliest entry in the list runs.
void CustomEventsAndProperties::CallEventByName(std::string_view name) {
  for (const callingCustomEvents& entry : customEvent) {
    if (entry.name == name) {
      StartTask(CallingEventWithDelay(entry));
      return;
    }
  }
}

void CustomEventsAndProperties::CallEventOnDisable(const callingCustomEvents& _event) {
  _event.callEvent.Invoke();
}

void CustomEventsAndProperties::OnActivated() {
  if (onEnableCallEvent) CallCustomEvent();
}

void CustomEventsAndProperties::OnDeactivated() {
  // Invoked directly, since a delayed task would be dropped with the deactivation.
  if (onDisableCallEvent && !customEvent.empty()) CallEventOnDisable(customEvent.front());
}

platform::ResumableTask<> CustomEventsAndProperties::CallingEventWithDelay(
    callingCustomEvents _event) {
  co_await platform::WaitSeconds(_event.eventCallingDelay);
  _event.callEvent.Invoke();
}

}  // namespace game
