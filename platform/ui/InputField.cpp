/*
 * Edits a text entry from typed UTF-8 or from code, holds it to the character limit, then shows
 * and reports the result. Both edit paths end in Changed, which updates the display before
 * onValueChanged runs. Focus gates typing but not SetText.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/Utf8.h"

namespace platform {

bool InputField::AtLimit() const {
  return characterLimit > 0 && utf8::CharacterCount(text_) >= static_cast<size_t>(characterLimit);
}

void InputField::SetText(std::string_view text) {
  std::string_view kept =
      characterLimit > 0 ? utf8::Prefix(text, static_cast<size_t>(characterLimit)) : text;
  if (kept == text_) return;
  text_.assign(kept);
  Changed();
}

void InputField::ActivateInputField() {
  if (IsInteractable()) focused_ = true;
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a second call, even from a handler, does nothing.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::Type(std::string_view typed) {
  if (!focused_) return;
  const std::string before = text_;
  for (size_t at = 0; at < typed.size();) {
    const size_t length = utf8::CharacterLength(typed, at);
    const auto first = static_cast<unsigned char>(typed[at]);
    // A byte of 0x80 or above is never a whole character by itself.
    const bool broken = length == 1 && first >= 0x80u;
    if (first == '\b') {
      utf8::PopBack(text_);
    } else if (first >= 0x20u && first != 0x7Fu && !broken && !AtLimit()) {
      text_.append(typed.substr(at, length));
    }
    at += length;
  }
  // Compared once after the whole batch, so typing "a\b" into an unfilled field runs no event.
  if (text_ != before) Changed();
}

void InputField::Changed() {
  ShowText();
  onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
  if (Text* shown = textComponent.get()) {
    shown->supportRichText = false;  // what the player typed shows as typed
    shown->text = text_;
  }
  if (Graphic* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

}  // namespace platform
