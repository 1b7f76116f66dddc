#pragma once
// Shows the cash and gold accounts wherever a scene places it. Reads the store each time, so
// it is current even after code that wrote "Cash" directly.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class UpdateCashGold : public platform::Component {
 public:
  platform::Ref<platform::Text> cashText;  // either may be absent
  platform::Ref<platform::Text> goldText;

  void UpdateData();

  void OnActivated() override;
};

}  // namespace game
