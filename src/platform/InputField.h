#pragma once
// An input field: a click selects it for typing (the keyboard, or the phone's keyboard);
// Enter, a click elsewhere or Deselect ends editing. Its text shows in `textLabel`; the
// `placeholder` node shows while the text is empty.
#include <string>

#include "platform/Component.h"
#include "platform/NodeHandle.h"
#include "platform/PointerHandlers.h"
#include "platform/TextTarget.h"
#include "platform/UiEvent.h"

namespace platform {

class TextLabel;

class InputField : public Component, public PointerClickHandler, public TextTarget {
 public:
  std::string text;
  Ref<TextLabel> textLabel;
  NodeHandle placeholder;
  int characterLimit = 0;  // 0: no limit (in code points)
  bool interactable = true;
  bool readOnly = false;
  UiEvent<std::string> onSelect;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& Text() const { return text; }
  void SetText(const std::string& t);  // notifies onValueChanged
  void SetTextWithoutNotify(const std::string& t);
  bool IsFocused() const { return focused_; }
  void Select();
  void Deselect();
  float PreferredWidth() const;

  void OnCreated() override { ShowText(); }
  void OnDisabled() override;
  void OnPointerClick(const PointerEvent&) override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(Key key) override;
  void OnDeselect() override;

 private:
  void ShowText();
  bool focused_ = false;
};

}  // namespace platform
