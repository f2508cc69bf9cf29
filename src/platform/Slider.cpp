/*
 * Holds a value between two limits and draws it as a stretched fill and a moved handle. Pointer
 * input becomes a fraction of the node's width and goes through SetValue, which notifies listeners
 * only after the visuals are updated.
 */
#include "platform/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace platform {

float Slider::Clamp(float v) const {
  // std::clamp needs lo <= hi, and minValue may be the larger limit.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float c = Clamp(v);
  if (c == value) return;
  SetValueWithoutNotify(c);
  onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
  value = Clamp(v);
  UpdateVisuals();
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // Works for a reversed range too: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
  return (value - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(Vec2 screen) {
  if (!interactable) return;
  Affine inv;
  if (!GetNode().LocalToScreen().Invert(inv)) return;
  float w = GetNode().Width();
  if (w <= 0) return;
  float t = std::clamp(inv.Apply(screen).x / w, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  if (Node* f = fill.Get()) {
    f->Geo().anchorMin = {0, 0};
    f->Geo().anchorMax = {t, 1};
    f->Geo().sizeDelta = {0, 0};
    f->Geo().position = {0, 0};
    f->Geo().pivot = {0, 0.5f};
  }
  if (Node* h = handle.Get()) {
    h->Geo().anchorMin = {t, 0.5f};
    h->Geo().anchorMax = {t, 0.5f};
    h->Geo().position = {0, 0};
  }
}

}  // namespace platform
