/*
 * Keeps named calls in a list and runs the due ones, earliest first. Cancelling only clears a
 * call's pending flag; entries are erased at the end of RunDue, so callbacks may add or cancel
 * calls while its loop runs. Until that erase, Count includes cancelled calls too.
 */
#include "platform/tasks/DelayedCalls.h"

#include <algorithm>

#include "platform/tasks/DueTime.h"

namespace platform {
void DelayedCalls::Add(const void* owner, std::string name, double due, double interval,
                       std::function<void()> fn) {
  // Each Call has its own heap block, so the pointers in due_ stay valid when a callback adds a
  // call and this vector regrows.
  calls_.push_back(std::make_unique<Call>(
      Call{owner, std::move(name), due, interval, std::move(fn), nextOrder_++}));
}

void DelayedCalls::Cancel(const void* owner, std::string_view name) {
  for (auto& call : calls_) {
    if (call->owner == owner && call->name == name) call->pending = false;
  }
}

void DelayedCalls::CancelAll(const void* owner) {
  for (auto& call : calls_) {
    if (call->owner == owner) call->pending = false;
  }
}

bool DelayedCalls::IsPending(const void* owner, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const auto& c) {
    return c->pending && c->owner == owner && c->name == name;
  });
}

bool DelayedCalls::IsPending(const void* owner) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const auto& c) { return c->pending && c->owner == owner; });
}

void DelayedCalls::RunDue(double now) {
  due_.clear();
  for (auto& call : calls_) {
    if (call->pending && IsDue(call->due, now)) due_.push_back(call.get());
  }
  std::sort(due_.begin(), due_.end(), [](const Call* a, const Call* b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  // Calls added while these run wait for a later frame; a call cancelled by an
  // earlier one in this pass does not run.
  for (Call* call : due_) {
    if (!call->pending) continue;
    // Cleared before the function runs, so a one-shot no longer counts as pending inside its own
    // callback.
    if (call->interval <= 0) call->pending = false;
    call->fn();
    // Steps from the old due time, not from now: due 1.0 with interval 0.5, run at 1.2, is next
    // due at 1.5.
    if (call->pending) call->due += call->interval;
  }
  due_.clear();
  std::erase_if(calls_, [](const auto& c) { return !c->pending; });
}

}  // namespace platform
