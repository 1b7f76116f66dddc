#pragma once
// What the garage asks of the menu above it: the short message panel and the two panels that
// photo mode hides. The menu implements it and registers when it is created; without a menu
// the garage runs on, its messages unseen.

#include <string>

#include "core/Provided.h"
#include "platform/core/GameObject.h"

namespace game {

class GarageMenu : public Provided<GarageMenu> {
 public:
  // Shows `text_` for `duration` seconds of game time.
  virtual void EnableGenericStatementPanel(const std::string& text_, float duration) = 0;
  // Null when the scene has no such panel.
  virtual platform::GameObject* mainMenuPanelObject() const = 0;
  virtual platform::GameObject* vehicleSelectionPanelObject() const = 0;

 protected:
  ~GarageMenu() = default;
};

}  // namespace game
