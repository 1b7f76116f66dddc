#pragma once
// An interface that a higher folder implements for a lower one, which may not
// include it: the implementing component registers itself (most recent wins),
// and the lower folder reaches it through current() while that component
// lives, so a destroyed implementer reads as none at once.
//
//   class MissionScreens : public Provided<MissionScreens> { ... };
//   void UiManager::OnCreated() { Provide(*this); }
//   void UiManager::OnDestroyed() { Withdraw(*this); }

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

template <class Interface>
class Provided {
 public:
  // The registered implementation, or null.
  static Interface* current() { return owner_ ? implementation_ : nullptr; }

 protected:
  Provided() = default;
  ~Provided() = default;

  // `implementer` is the component and the implementation at once.
  template <class Implementer>
  static void Provide(Implementer& implementer) {
    owner_ = static_cast<platform::Component*>(&implementer);
    implementation_ = &implementer;
  }
  static void Withdraw(const platform::Component& implementer) {
    if (owner_.get() == &implementer) owner_.reset();
  }

 private:
  static inline platform::Ref<platform::Component> owner_;
  static inline Interface* implementation_ = nullptr;
};

}  // namespace game
