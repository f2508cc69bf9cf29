#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace platform {

void ScrollView::OnCreated() {
  if (ScrollBar* bar = verticalScrollbar.Get())
    bar->onValueChanged.AddListener([this](float v) { SetVerticalNormalizedPosition(v); });
  Sync();
}

float ScrollView::ScrollRange() const {
  Node* c = content.Get();
  Node* v = viewport.Get();
  if (!c || !v) return 0;
  return std::max(0.0f, c->Height() - v->Height());
}

float ScrollView::Offset() const {
  Node* c = content.Get();
  return c ? -c->TopLeftInParent().y : 0;
}

void ScrollView::SetOffset(float offset) {
  Node* c = content.Get();
  if (!c) return;
  offset = std::clamp(offset, 0.0f, ScrollRange());
  Vec2 tl = c->TopLeftInParent();
  c->SetTopLeftInParent({tl.x, -offset});
  Sync();
}

Vec2 ScrollView::NormalizedPosition() const {
  float range = ScrollRange();
  if (range <= 0) return {0, 1};
  return {0, std::clamp(1.0f - Offset() / range, 0.0f, 1.0f)};
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
  SetOffset((1.0f - std::clamp(y, 0.0f, 1.0f)) * ScrollRange());
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = dragScrolling;
  dragStartOffset_ = Offset();
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!dragging_ || !dragScrolling || !vertical) return;
  // Screen pixels to content pixels: the viewport's vertical scale on screen.
  Node* v = viewport.Get();
  float scale = 1;
  if (v && v->Height() > 0) {
    Affine m = v->LocalToScreen();
    scale = std::sqrt(m.c * m.c + m.d * m.d);
    if (scale <= 0) scale = 1;
  }
  SetOffset(dragStartOffset_ - (e.position.y - e.pressPosition.y) / scale);
}

void ScrollView::Sync() {
  Node* c = content.Get();
  Node* v = viewport.Get();
  if (!c || !v) return;
  float range = ScrollRange();
  if (Offset() > range) {
    Vec2 tl = c->TopLeftInParent();
    c->SetTopLeftInParent({tl.x, -range});
  }
  Vec2 pos = NormalizedPosition();
  if (ScrollBar* bar = verticalScrollbar.Get()) {
    bar->SetSize(c->Height() > 0 ? std::min(1.0f, v->Height() / c->Height()) : 1.0f);
    bar->SetValueWithoutNotify(pos.y);
  }
  if (!(pos == lastNotified_)) {
    bool first = lastNotified_.x < 0;
    lastNotified_ = pos;
    if (!first) onValueChanged.Invoke(pos);
  }
}

void ScrollBar::SetValue(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value) return;
  SetValueWithoutNotify(v);
  onValueChanged.Invoke(value);
}

void ScrollBar::SetValueWithoutNotify(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  UpdateHandle();
}

void ScrollBar::SetSize(float s) {
  size = std::clamp(s, 0.0f, 1.0f);
  UpdateHandle();
}

void ScrollBar::SetFromPointer(Vec2 screen) {
  if (!interactable) return;
  Affine inv;
  if (!GetNode().LocalToScreen().Invert(inv)) return;
  float h = GetNode().Height();
  float travel = h * (1 - size);
  if (travel <= 0) return;
  float y = inv.Apply(screen).y - h * size / 2;  // the handle's top under the pointer
  SetValue(1.0f - std::clamp(y / travel, 0.0f, 1.0f));
}

void ScrollBar::UpdateHandle() {
  Node* h = handle.Get();
  if (!h) return;
  float top = (1 - value) * (1 - size);
  h->Geo().anchorMin = {0, top};
  h->Geo().anchorMax = {1, top + size};
  h->Geo().sizeDelta = {0, 0};
  h->Geo().position = {0, 0};
}

}  // namespace platform
