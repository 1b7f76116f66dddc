#pragma once
// Callbacks that scene data binds to scene events and buttons. Each holds its
// target by reference handle, so a target destroyed meanwhile makes the
// callback do nothing instead of reaching freed memory.

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game::scene {

// Runs `op` (a member function or a callable taking T&) on the target while it exists.
template <class T, class Op>
std::function<void()> Call(T& target, Op op) {
  return [ref = platform::Ref<T>(&target), op] {
    if (T* t = ref.get()) std::invoke(op, *t);
  };
}

// Shows or hides the object while it exists.
inline std::function<void()> SetActive(platform::GameObject& object, bool active) {
  return Call(object, [active](platform::GameObject& o) { o.SetActive(active); });
}

}  // namespace game::scene
