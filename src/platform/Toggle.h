#pragma once
// A toggle: on or off, flipped by a click; shows its `graphic` node (a check mark) while on.
#include "platform/Component.h"
#include "platform/PointerHandlers.h"
#include "platform/UiEvent.h"

namespace platform {

class Toggle : public Component, public PointerClickHandler {
 public:
  bool isOn = false;
  bool interactable = true;
  NodeHandle graphic;
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn; }
  void SetIsOn(bool on);             // notifies listeners when the state changes
  void SetIsOnWithoutNotify(bool on);
  void OnCreated() override { ShowGraphic(); }
  void OnPointerClick(const PointerEvent&) override {
    if (interactable) SetIsOn(!isOn);
  }

 private:
  void ShowGraphic();
};

}  // namespace platform
