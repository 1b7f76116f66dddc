#pragma once
// A one-line text entry. Selecting the field gives it the keyboard; the UI
// event system hands it the window's typed text. Editing ends when the
// player presses Return, selects something else, or the field goes inactive;
// onEndEdit then runs with the text.

#include <string>
#include <string_view>

#include "platform/core/Ref.h"
#include "platform/events/SceneEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace platform {

class InputField : public Selectable {
 public:
  int characterLimit = 0;    // characters, not bytes; 0 for no limit
  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // enabled while the text is empty
  SceneEvent<std::string> onValueChanged;
  SceneEvent<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit; onValueChanged runs when the text changes.
  void SetText(std::string_view text);

  bool isFocused() const { return focused_; }
  // Takes the keyboard, when the field is interactable.
  void ActivateInputField();
  // Gives the keyboard back and runs onEndEdit; nothing when not focused.
  void DeactivateInputField();

  // Typed UTF-8 text, taken only while focused: "\b" deletes the last
  // character; other control characters, broken UTF-8 bytes and characters
  // past the limit are dropped.
  void Type(std::string_view typed);

  void OnActivated() override { ShowText(); }
  void OnDeactivated() override { DeactivateInputField(); }
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }

 private:
  void Changed();
  void ShowText();
  bool AtLimit() const;

  std::string text_;
  bool focused_ = false;
};

}  // namespace platform
