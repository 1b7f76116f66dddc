/*
 * Looks for the top panel on each tick, but reassigns navigation and selection only when that
 * panel changes.
 */
#include "ui/MenuFocus.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"

namespace game {
namespace {

platform::GameObject* FirstButton(platform::GameObject& panel) {
  // Controls that cannot be used are passed over; null means that nothing gets selected.
  for (platform::Button* button : panel.GetComponentsInChildren<platform::Button>()) {
    if (button->IsInteractable()) return &button->gameObject();
  }
  return nullptr;
}

}  // namespace

platform::GameObject* MenuFocus::TopPanel() const {
  for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
    if (it->get() != nullptr && (*it)->activeInHierarchy()) return it->get();
  }
  return nullptr;
}

void MenuFocus::OnTick() {
  auto* events = runtime().GetModule<platform::UiEventSystem>();
  if (events == nullptr) return;
  events->sendNavigationEvents = true;
  platform::GameObject* top = TopPanel();
  // focused_ forces the first pass even when no panel is shown, since top and top_ are then both
  // null.
  if (focused_ && top == top_.get()) return;
  top_ = top;
  focused_ = true;
  for (const auto& panel : panels) {
    if (panel.get() == nullptr) continue;
    const auto navigation =
        panel.get() == top ? platform::Navigation::Automatic : platform::Navigation::None;
    // The true argument includes inactive controls, so one that is shown later already has the
    // right navigation.
    for (platform::Selectable* control :
         panel->GetComponentsInChildren<platform::Selectable>(true)) {
      control->navigation = navigation;
    }
  }
  events->SetSelectedGameObject(top != nullptr ? FirstButton(*top) : nullptr);
}

}  // namespace game
