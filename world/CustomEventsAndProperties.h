#pragma once
// Named scene events, each fired after its own delay: entry 0 on activation and
// deactivation when asked to, any entry by its name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/events/SceneEvent.h"
#include "platform/tasks/ResumableTask.h"

namespace game {

struct callingCustomEvents {
  std::string name;
  float eventCallingDelay = 0.0f;  // seconds of game time
  platform::SceneEvent<> callEvent;
};

class CustomEventsAndProperties : public platform::Component {
 public:
  bool onEnableCallEvent = false;   // entry 0 fires, delayed, on activation
  bool onDisableCallEvent = false;  // entry 0 fires at once on deactivation
  std::vector<callingCustomEvents> customEvent;

  // Starts entry 0 while this object is itself active.
  void CallCustomEvent();
  // Starts the first entry of that exact name; another name does nothing.
  void CallEventByName(std::string_view name);
  // Fires the entry's event at once, without its delay.
  void CallEventOnDisable(const callingCustomEvents& _event);

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  // Owned by this component: deactivating the object first drops the event.
  // The entry is copied, so changes to the list meanwhile cannot leave it dangling.
  static platform::ResumableTask<> CallingEventWithDelay(callingCustomEvents _event);
};

}  // namespace game
