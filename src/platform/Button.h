#pragma once
// A button: reports clicks to its listeners; shows a pressed state while held.
#include "platform/Component.h"
#include "platform/PointerHandlers.h"
#include "platform/UiEvent.h"

namespace platform {

class Button : public Component, public PointerClickHandler, public PointerDownHandler, public PointerUpHandler {
 public:
  bool interactable = true;
  UiEvent<> onClick;

  bool IsPressed() const { return pressed_; }
  void OnPointerClick(const PointerEvent&) override {
    if (interactable) onClick.Invoke();
  }
  void OnPointerDown(const PointerEvent&) override { pressed_ = interactable; }
  void OnPointerUp(const PointerEvent&) override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace platform
