#pragma once
// Routes the pointer, the keyboard and controllers to the UI controls, and
// keeps the selected control.
//
// At the start of each frame, after the window's input arrived:
//   - layout groups place their children;
//   - on-screen driving controls read the fingers;
//   - typed text goes to the focused input field; Return ends its edit;
//   - a pointer press selects the control under it (or nothing) and starts a
//     slider drag there; while held, the pressed slider follows the pointer;
//   - a release over the control that was pressed clicks it;
//   - the mouse highlights the control under it (a lifted finger highlights
//     nothing), looked for again when the pointer moves or presses;
//   - the arrow keys, the controller's pad or left stick move the selection
//     to the nearest navigable control in that direction (the first one when
//     nothing is selected), and Return or the controller's A submits the
//     selected control (a button clicks).
// "The control under the pointer" is found on the topmost element that
// catches the pointer (drawing order, see Canvas): its own control or the
// nearest one above it in the hierarchy. A graphic outside any control, a
// control that is not interactable, or an inactive one, takes the pointer
// and hands it to nothing. World-space canvases take no pointer.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/RuntimeModule.h"

namespace platform {

class GameObject;
class Input;
class InputField;
class Runtime;
class Selectable;

class UiEventSystem : public RuntimeModule {
 public:
  UiEventSystem(Runtime& runtime, Input& input) : runtime_(runtime), input_(input) {}

  // Off while driving, so the steering keys and stick move no focus.
  bool sendNavigationEvents = true;

  // The control pressed last, or set by code; null once its object is gone.
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // The old selection is deselected first (an input field ends its edit),
  // then the new one selected. A call from inside a selection change is
  // refused with an error line.
  void SetSelectedGameObject(GameObject* selected);

  // The topmost element at a screen position that catches the pointer: one
  // with an enabled graphic marked raycastTarget or an interactable control.
  GameObject* Raycast(Vec2 position) const;

  // Text the window received (UTF-8) and backspaces, in the order typed;
  // the focused input field takes them at the start of the next frame. The
  // input's typed text is taken the same way.
  void TextInput(std::string_view utf8) { typed_.append(utf8); }
  void Backspace() { typed_.push_back('\b'); }
  // True while an input field has the keyboard: the window turns SDL's text
  // input (and a screen keyboard) on.
  bool wantsTextInput() const { return FocusedField() != nullptr; }

  // Moves the selection one step (x or y -1 / 1, y down) as the keys do.
  void Navigate(Vec2 direction);

  void FrameStarted() override;

 private:
  Selectable* ControlAt(Vec2 position) const;
  InputField* FocusedField() const;
  Selectable* SelectedControl() const;
  std::vector<Selectable*> NavigableControls() const;
  void TakeText();
  void PointerDown(Vec2 position);
  void PointerUp(Vec2 position);
  void Hover();
  void KeysAndPads();
  Vec2 NavigationDirection();

  Runtime& runtime_;
  Input& input_;
  Ref<GameObject> selected_;
  Ref<Selectable> pressed_;
  Ref<Selectable> hovered_;
  std::string typed_;
  bool selecting_ = false;
  Vec2 hoverPosition_{-1.0f};  // where the hover was looked for last
  bool hoverTouch_ = false;
  Vec2 stick_{0.0f};  // the left stick's direction pushed last, for edges
};

}  // namespace platform
