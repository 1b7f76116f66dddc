#pragma once
// Counts the knocks the object it sits on takes from one other body.

#include "platform/core/Component.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace testing_support {

struct Knocks : platform::Component {
  const platform::Rigidbody* from = nullptr;
  int count = 0;

  void OnImpact(const platform::Collision& collision) override {
    if (collision.rigidbody == from) ++count;
  }
};

}  // namespace testing_support
