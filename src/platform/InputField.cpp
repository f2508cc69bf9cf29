/*
 * Keeps a field's text, label and focus in step with the event system. Select registers the field
 * as the typing target, and edits then arrive through OnTextInput and OnKey and end in SetText.
 * Deselect only drops the selection; the event system calls back OnDeselect, which clears the
 * focus and raises onEndEdit.
 */
#include "platform/InputField.h"

#include "platform/EventSystem.h"
#include "platform/TextLabel.h"
#include "platform/World.h"

namespace platform {
namespace {
// Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as one.
std::size_t CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}
}  // namespace

void InputField::SetText(const std::string& t) {
  if (t == text) return;
  SetTextWithoutNotify(t);
  onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text = t;
  ShowText();
}

void InputField::ShowText() {
  if (TextLabel* l = textLabel.Get()) l->SetText(text);
  if (Node* p = placeholder.Get()) p->SetActive(text.empty());
}

void InputField::Select() {
  if (!interactable || focused_) return;
  // Comes first so that a previously selected field ends its editing before this one raises
  // onSelect.
  GetWorld().Events().Select(this);
  focused_ = true;
  onSelect.Invoke(text);
}

void InputField::Deselect() {
  if (focused_) GetWorld().Events().Select(nullptr);
}

void InputField::OnDeselect() {
  if (!focused_) return;
  focused_ = false;
  onEndEdit.Invoke(text);
}

void InputField::OnDisabled() { Deselect(); }

void InputField::OnPointerClick(const PointerEvent&) { Select(); }

void InputField::OnTextInput(const std::string& utf8) {
  if (readOnly) return;
  std::string next = text;
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t len = 1;
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    if (characterLimit > 0 && CodePoints(next) >= static_cast<std::size_t>(characterLimit)) break;
    next += utf8.substr(i, len);
    i += len;
  }
  SetText(next);
}

void InputField::OnKey(Key key) {
  if (key == Key::Enter) {
    Deselect();
    return;
  }
  if (key == Key::Backspace && !readOnly && !text.empty()) {
    // Steps back to the character's lead byte, so Backspace removes a whole code point.
    std::size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    SetText(text.substr(0, end));
  }
}

float InputField::PreferredWidth() const {
  if (TextLabel* l = textLabel.Get()) return l->PreferredWidth();
  return 0;
}

}  // namespace platform
