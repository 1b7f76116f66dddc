#pragma once
// A reference to a scene object or component that reads empty once the target
// is destroyed: "missing or destroyed" is one test. Keep these across frames,
// never raw pointers.

#include <memory>

#include "platform/core/Object.h"

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null reference reads naturally as nullptr
  Ref(T* target) {        // NOLINT: references are taken from plain pointers
    if (target != nullptr) {
      target_ = target;
      life_ = target->Life();
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT: upcasts

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() {
    target_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* target_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

}  // namespace platform
