#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging on it
// sets the value from the pointer's position; `fill` stretches to the value and `handle`
// sits at it.
#include "platform/Component.h"
#include "platform/PointerHandlers.h"
#include "platform/UiEvent.h"

namespace platform {

class Slider : public Component, public PointerDownHandler, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  bool wholeNumbers = false;
  bool interactable = true;
  NodeHandle fill;
  NodeHandle handle;
  UiEvent<float> onValueChanged;

  float Value() const { return value; }
  void SetValue(float v);  // clamps; notifies listeners when the value changes
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;

  void OnCreated() override { UpdateVisuals(); }
  void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e.position); }
  void OnDrag(const PointerEvent& e) override { SetFromPointer(e.position); }

 private:
  float Clamp(float v) const;
  void SetFromPointer(Vec2 screen);
  void UpdateVisuals();
};

}  // namespace platform
