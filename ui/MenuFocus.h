#pragma once
// Keeps the keyboard's and controllers' focus on the menu screen on top: of
// the listed panels, the last one shown (later ones lie over earlier ones).
// The arrows move only between its controls; when another panel comes on
// top, its first button takes the focus. The menu also takes the navigation
// back from play, which switches it off while driving.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

class MenuFocus : public platform::Component {
 public:
  std::vector<platform::Ref<platform::GameObject>> panels;  // the lowest first

  void OnTick() override;

 private:
  platform::GameObject* TopPanel() const;

  platform::Ref<platform::GameObject> top_;
  bool focused_ = false;
};

}  // namespace game
