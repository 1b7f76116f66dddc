/*
 * Turns one frame of pointer, text, key and pad input into calls on UI controls. FrameStarted runs
 * the steps in a fixed order, and they share three references: the selected object, the control
 * pressed last and the control under the pointer. Pointer steps find their control through Raycast
 * and ControlAt, while text and key steps start from the selection. SetSelectedGameObject is the
 * one place that changes the selection, and its callbacks may change the state of controls, so
 * callers check interactability again afterwards.
 */
#include "platform/ui/UiEventSystem.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TouchDrivingControls.h"

namespace platform {
namespace {

// How far the stick must lean to move the focus.
constexpr float kStickPush = 0.5f;

// One willing component is enough. A locked control does not catch the pointer itself, but a
// raycastTarget graphic on the same object still does, and so shields what lies beneath.
bool CatchesPointer(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
    if (const auto* graphic = dynamic_cast<const Graphic*>(c.get())) {
      if (graphic->raycastTarget) return true;
    } else if (const auto* control = dynamic_cast<const Selectable*>(c.get())) {
      if (control->interactable) return true;
    }
  }
  return false;
}

// The control that handles the pointer on this object: its own or the
// nearest one above it that is active and enabled.
Selectable* HandlerOf(GameObject& object) {
  for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    for (Selectable* control : t->gameObject().GetComponents<Selectable>()) {
      // Interactability is not asked here: a locked control ends the search, and ControlAt then
      // returns null instead of passing the press to a control further up.
      if (control->isActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

Vec2 Centre(const Selectable& control) {
  const Rect r = RectTransform::ScreenRectOf(control.gameObject());
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// How well a control at `offset` from the focus suits a move along `dir`:
// near and straight ahead scores high; behind or beside does not count.
float Suitability(Vec2 offset, Vec2 dir) {
  const float along = glm::dot(offset, dir);
  const float squared = glm::dot(offset, offset);
  // Leaving early for a zero offset also keeps the division below from dividing by zero.
  if (along <= 0.0f || squared <= 0.0f) return 0.0f;
  // This is the cosine of the angle divided by the distance. Moving right, a control at (100, 0)
  // scores 100 / 10000 = 0.01 and one at (100, 100) scores 100 / 20000 = 0.005, while (50, 50)
  // scores 0.01 and ties with the first.
  return along / squared;
}

// The stick's lean as -1, 0 or 1 per axis.
Vec2 Leaning(Vec2 stick) {
  auto axis = [](float v) { return std::abs(v) >= kStickPush ? std::copysign(1.0f, v) : 0.0f; };
  return {axis(stick.x), axis(stick.y)};
}

// The axes that lean now and did not lean that way before.
Vec2 NewLean(Vec2 now, Vec2 before) {
  // A stick going back to the middle differs from before but yields its new value, 0, so letting
  // go makes no step. Flipping from 1 straight to -1 yields -1.
  return {now.x != before.x ? now.x : 0.0f, now.y != before.y ? now.y : 0.0f};
}

}  // namespace

void UiEventSystem::SetSelectedGameObject(GameObject* selected) {
  if (selecting_) {
    log::Error("A UI selection was changed while the selection was changing; ignored");
    return;
  }
  GameObject* old = selected_.get();
  // Selecting the same object again runs no callbacks. This return comes before selecting_ is set,
  // so the guard cannot stay on.
  if (old == selected) return;
  selecting_ = true;
  // Stored before the callbacks run, so OnDeselect and OnSelect already see the new selection when
  // they ask for it.
  selected_ = selected;
  if (old != nullptr) {
    for (Selectable* control : old->GetComponents<Selectable>()) {
      control->hasSelection = false;
      control->OnDeselect();
    }
  }
  if (selected != nullptr) {
    for (Selectable* control : selected->GetComponents<Selectable>()) {
      control->hasSelection = true;
      control->OnSelect();
    }
  }
  selecting_ = false;
}

GameObject* UiEventSystem::Raycast(Vec2 position) const {
  GameObject* top = nullptr;
  for (const Canvas* canvas : Canvas::RootCanvases(runtime_)) {
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace) continue;
    canvas->ForEachElement([&](GameObject& object, const Rect& rect) {
      // A later match overwrites an earlier one, so the last element visited, which is drawn on
      // top, wins.
      if (rect.Contains(position) && CatchesPointer(object)) top = &object;
    });
  }
  return top;
}

Selectable* UiEventSystem::ControlAt(Vec2 position) const {
  GameObject* top = Raycast(position);
  Selectable* control = top != nullptr ? HandlerOf(*top) : nullptr;
  return control != nullptr && control->IsInteractable() ? control : nullptr;
}

InputField* UiEventSystem::FocusedField() const {
  GameObject* selected = selected_.get();
  InputField* field = selected != nullptr ? selected->GetComponent<InputField>() : nullptr;
  // Being selected is not enough; the field must also report that it has focus.
  return field != nullptr && field->isFocused() ? field : nullptr;
}

Selectable* UiEventSystem::SelectedControl() const {
  GameObject* selected = selected_.get();
  Selectable* control = selected != nullptr ? selected->GetComponent<Selectable>() : nullptr;
  return control != nullptr && control->IsInteractable() ? control : nullptr;
}

void UiEventSystem::FrameStarted() {
  // Layout comes first so that the hit tests below use this frame's rectangles.
  LayoutGroup::RebuildAll();
  for (TouchDrivingControls* controls : TouchDrivingControls::active()) controls->Feed(input_);
  // The virtual axes and actions were written after the input arrived, so the actions are worked
  // out again to include them in this frame.
  if (!TouchDrivingControls::active().empty()) input_.RefreshActions();
  // Text is handed over before the pointer and Return are looked at, so characters typed in this
  // frame reach the field that had focus before either can end its edit.
  TakeText();

  const Vec2 position = input_.pointerPosition();
  const bool down = input_.GetPointerDown();
  if (down) PointerDown(position);
  // The frame of the press has already called OnPointerDown with this position, so dragging starts
  // one frame later.
  if (!down && input_.GetPointer()) {
    if (Selectable* control = pressed_.get(); control != nullptr && control->IsInteractable()) {
      control->OnDrag(position);
    }
  }
  // Not an else branch: a press and release within one frame run both steps and still click.
  if (input_.GetPointerUp()) PointerUp(position);
  Hover();
  KeysAndPads();
}

void UiEventSystem::TakeText() {
  typed_ += input_.TakeTypedText();
  if (typed_.empty()) return;
  std::string typed;
  // The buffer is emptied before Type runs, so text added during that call waits for the next
  // frame. With no focused field the text is dropped, not kept for a later one.
  typed.swap(typed_);
  if (InputField* field = FocusedField()) field->Type(typed);
}

void UiEventSystem::PointerDown(Vec2 position) {
  Selectable* control = ControlAt(position);
  // Remembered apart from the selection, because code may select something else while the pointer
  // is held. A press on nothing clears both.
  pressed_ = control;
  SetSelectedGameObject(control != nullptr ? &control->gameObject() : nullptr);
  // The selection change ran callbacks (an input field's end of edit) that may
  // have locked the control.
  if (control != nullptr && control->IsInteractable()) {
    control->isPointerDown = true;
    control->OnPointerDown(position);
  }
}

void UiEventSystem::PointerUp(Vec2 position) {
  Selectable* pressed = pressed_.get();
  // Cleared before the click callback, so the press is over by the time the callback runs.
  pressed_.reset();
  if (pressed == nullptr) return;
  pressed->isPointerDown = false;
  // Sliding off a button before letting go does not click it, and neither does a control locked
  // during the press. The pressed look was reset above in both cases.
  if (pressed->IsInteractable() && ControlAt(position) == pressed) pressed->OnPointerClick();
}

// The mouse over a control, or a finger that is down on it. Looked for only
// when the pointer moved, pressed or let go: a search walks every canvas.
void UiEventSystem::Hover() {
  const Vec2 position = input_.pointerPosition();
  const bool changed = position != hoverPosition_ || input_.GetPointerDown() ||
                       input_.GetPointerUp() || input_.pointerIsTouch() != hoverTouch_;
  if (!changed) return;
  hoverPosition_ = position;
  hoverTouch_ = input_.pointerIsTouch();
  // A finger that has lifted leaves its last position behind, which must not keep a control
  // highlighted.
  const bool points = !input_.pointerIsTouch() || input_.GetPointer();
  Selectable* now = points ? ControlAt(position) : nullptr;
  Selectable* before = hovered_.get();
  if (now == before) return;
  if (before != nullptr) before->isPointerInside = false;
  if (now != nullptr) now->isPointerInside = true;
  hovered_ = now;
}

void UiEventSystem::KeysAndPads() {
  bool submit = input_.GetKeyDown(Key::Return) || input_.GetGamepadButtonDown(GamepadButton::A);
  if (input_.GetKeyDown(Key::Return)) {
    if (InputField* field = FocusedField()) {
      // Return belongs to the field being edited, so the same press must not submit it too. This
      // stands above the sendNavigationEvents test, so an edit can be ended even with navigation
      // off.
      field->DeactivateInputField();
      submit = false;
    }
  }
  if (!sendNavigationEvents) return;
  const Vec2 direction = NavigationDirection();
  if (direction != Vec2(0.0f)) Navigate(direction);
  // Submitting follows the move, so when both come in one frame the newly selected control gets
  // it.
  if (submit) {
    if (Selectable* control = SelectedControl()) control->OnSubmit();
  }
}

// Keys and the pad give one step per press, the stick one per push.
Vec2 UiEventSystem::NavigationDirection() {
  // Opposite keys in the same frame cancel to 0. Up is the negative key because y runs down.
  auto step = [this](Key negativeKey, Key positiveKey, GamepadButton negativePad,
                     GamepadButton positivePad) {
    float value = 0.0f;
    if (input_.GetKeyDown(negativeKey) || input_.GetGamepadButtonDown(negativePad)) value -= 1.0f;
    if (input_.GetKeyDown(positiveKey) || input_.GetGamepadButtonDown(positivePad)) value += 1.0f;
    return value;
  };
  Vec2 direction{step(Key::Left, Key::Right, GamepadButton::DpadLeft, GamepadButton::DpadRight),
                 step(Key::Up, Key::Down, GamepadButton::DpadUp, GamepadButton::DpadDown)};
  const Vec2 lean = Leaning(
      {input_.GetGamepadAxis(GamepadAxis::LeftX), input_.GetGamepadAxis(GamepadAxis::LeftY)});
  const Vec2 pushed = NewLean(lean, stick_);
  // Stored even when a key decides the direction, so that this push is not taken for a new one in
  // the next frame.
  stick_ = lean;
  if (direction == Vec2(0.0f)) direction = pushed;
  // One axis at a time: a diagonal goes sideways.
  if (direction.x != 0.0f) direction.y = 0.0f;
  return direction;
}

std::vector<Selectable*> UiEventSystem::NavigableControls() const {
  std::vector<Selectable*> controls;
  for (const Canvas* canvas : Canvas::RootCanvases(runtime_)) {
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace) continue;
    canvas->ForEachElement([&](GameObject& object, const Rect&) {
      for (Selectable* control : object.GetComponents<Selectable>()) {
        if (control->IsInteractable() && control->navigation == Navigation::Automatic) {
          controls.push_back(control);
        }
      }
    });
  }
  return controls;
}

void UiEventSystem::Navigate(Vec2 direction) {
  Selectable* current = SelectedControl();
  // The control is asked first; when OnMove returns true it has used the step itself and the
  // selection stays.
  if (current != nullptr && current->OnMove(direction)) return;
  const std::vector<Selectable*> controls = NavigableControls();
  // Without a usable starting control there is nothing to measure from, so the first navigable
  // control is taken.
  if (current == nullptr || current->navigation != Navigation::Automatic) {
    if (!controls.empty()) SetSelectedGameObject(&controls.front()->gameObject());
    return;
  }
  const Vec2 from = Centre(*current);
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* candidate : controls) {
    if (candidate == current) continue;
    const float score = Suitability(Centre(*candidate) - from, direction);
    // Starting from 0 with a strict comparison rejects controls beside or behind, and a tie goes
    // to the one visited first. If none qualifies, the selection stays where it is.
    if (score > bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  if (best != nullptr) SetSelectedGameObject(&best->gameObject());
}

}  // namespace platform
