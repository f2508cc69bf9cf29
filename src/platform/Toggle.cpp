/*
 * Updates the state and its graphic before telling listeners, so they already see the new state.
 */
#include "platform/Toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Node* g = graphic.Get()) g->SetActive(isOn);
}

}  // namespace platform
