/*
 * Runs once per frame: the pause key is applied first, then the UI selection is brought in line
 * with whatever panel shows after it. No state is kept between frames; the panels and the event
 * system are asked anew each time.
 */
#include "app/window/PanelFocus.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEventSystem.h"
#include "ui/UiManager.h"

namespace game::window {
namespace {

// Going on comes first, then starting over (a mission's or free driving's).
constexpr const char* kChoices[] = {"ResumeButton", "RestartButton", "RestartFreeDrivingButton"};

// No selection counts as outside, so a newly opened panel gets its first choice.
bool Inside(const platform::GameObject* object, const platform::GameObject& panel) {
  return object != nullptr && object->transform().IsChildOf(panel.transform());
}

}  // namespace

platform::GameObject* ShownPanel() {
  const UiManager* ui = UiManager::instance();
  if (ui == nullptr) return nullptr;
  // The first active one in this order wins, and a panel under an inactive parent does not count
  // as shown.
  for (const platform::Ref<platform::GameObject>& panel :
       {ui->pausePanel, ui->successPanel, ui->failPanel}) {
    if (panel && panel->activeInHierarchy()) return panel.get();
  }
  return nullptr;
}

platform::GameObject* FirstChoice(platform::GameObject& panel) {
  // The order of kChoices decides, not the layout. A button that is missing, hidden or not
  // interactable is passed over: with no usable ResumeButton, RestartButton is next.
  for (const char* name : kChoices) {
    platform::Transform* child = panel.transform().Find(name);
    if (child == nullptr || !child->gameObject().activeInHierarchy()) continue;
    const auto* button = child->gameObject().GetComponent<platform::Button>();
    if (button != nullptr && button->IsInteractable()) return &child->gameObject();
  }
  return nullptr;
}

void PanelFocus::FollowPauseKey(const platform::GameObject* panel) {
  UiManager* ui = UiManager::instance();
  if (ui == nullptr || !input_.GetActionDown(platform::InputAction::Pause)) return;
  // On the success and failure panels the key matches neither branch and does nothing.
  if (panel == nullptr) {
    ui->ActivePausePanel();
  } else if (panel == ui->pausePanel.get()) {
    ui->OnResumeButton();
  }
}

void PanelFocus::FrameStarted() {
  FollowPauseKey(ShownPanel());
  // Asked again, because the pause key may just have opened or closed the panel.
  platform::GameObject* panel = ShownPanel();
  events_.sendNavigationEvents = panel != nullptr;
  // A selection already inside the panel is left alone, or the player's own moves would be undone
  // every frame.
  if (panel == nullptr || Inside(events_.currentSelectedGameObject(), *panel)) return;
  if (platform::GameObject* choice = FirstChoice(*panel)) events_.SetSelectedGameObject(choice);
}

}  // namespace game::window
