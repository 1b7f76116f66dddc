/*
 * Passes a component's requests on to its GameObject and the Runtime behind it; the only state
 * written here is the enabled flag. The runtime is reached through gameObject_, which is null
 * until GameObject::Attach sets it, so a component's constructor cannot use these calls.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace platform {

Transform& Component::transform() const {
  return gameObject_->transform();
}
Runtime& Component::runtime() const {
  return gameObject_->runtime();
}
const std::string& Component::name() const {
  return gameObject_->name();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the runtime is told, so that isActiveAndEnabled already gives the new answer
  // there.
  enabled_ = on;
  runtime().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && gameObject_->activeInHierarchy();
}

void Component::StartTask(ResumableTask<> task) {
  // enabled_ is left out on purpose of the rule in the header: a disabled component on an active
  // object can still start tasks.
  if (!IsAlive() || !gameObject_->activeInHierarchy()) {
    log::Error("A task cannot start on \"" + name() + "\" while it is inactive");
    return;
  }
  runtime().StartOwnedTask(*this, std::move(task));
}

void Component::StopAllTasks() {
  runtime().StopTasks(*this);
}

void Component::InvokeLater(std::string name, float seconds, std::function<void()> fn) {
  if (!IsAlive()) return;
  Runtime& rt = runtime();
  // The due time is absolute on the scaled clock: 3 seconds asked for at time 10 fall due at 13.
  // The 0.0 is the repeat interval.
  rt.delayedCalls().Add(this, std::move(name), rt.clock().time + seconds, 0.0, std::move(fn));
}

void Component::InvokeRepeating(std::string name, float delay, float interval,
                                std::function<void()> fn) {
  if (!IsAlive()) return;
  Runtime& rt = runtime();
  // An interval of zero or less is passed as 0.0, just as InvokeLater does.
  rt.delayedCalls().Add(this, std::move(name), rt.clock().time + delay,
                        interval > 0 ? interval : 0.0, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
  runtime().delayedCalls().Cancel(this, name);
}
void Component::CancelInvoke() {
  runtime().delayedCalls().CancelAll(this);
}

bool Component::IsInvoking(std::string_view name) const {
  return runtime().delayedCalls().IsPending(this, name);
}

bool Component::IsInvoking() const {
  return runtime().delayedCalls().IsPending(this);
}

}  // namespace platform
