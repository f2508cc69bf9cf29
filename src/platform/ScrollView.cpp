#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/World.h"

namespace platform {

namespace {
// Moves `current` towards `target` like a critically damped spring that settles in about
// `smoothTime` seconds, carrying `velocity` from frame to frame.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  return target + (change + temp) * decay;
}

// Below these the glide and the spring count as stopped.
constexpr float kStopSpeed = 1.0f;     // content pixels per second
constexpr float kStopDistance = 0.5f;  // content pixels
constexpr float kSettleSpeed = 100.0f; // the spring's speed that counts as settled, within kStopDistance
constexpr float kBandStiffness = 0.55f;
constexpr double kStillSeconds = 0.1;  // a finger still for longer before lifting throws nothing
}  // namespace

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

void ScrollView::SetOffset(float offset) { PlaceContent(std::clamp(offset, 0.0f, ScrollRange())); }

void ScrollView::PlaceContent(float offset) {
  Node* c = content.Get();
  if (!c) return;
  Vec2 tl = c->TopLeftInParent();
  c->SetTopLeftInParent({tl.x, -offset});
  Sync();
}

float ScrollView::RubberBand(float raw) const {
  float range = ScrollRange();
  float over = raw < 0 ? -raw : raw - range;
  if (over <= 0) return raw;
  Node* v = viewport.Get();
  float h = v && v->Height() > 0 ? v->Height() : 1;
  // Grows like the finger's path at first, then ever slower, never reaching h.
  float shown = (1.0f - 1.0f / (over * kBandStiffness / h + 1.0f)) * h;
  return raw < 0 ? -shown : range + shown;
}

float ScrollView::Unband(float shownOffset) const {
  float range = ScrollRange();
  float shown = shownOffset < 0 ? -shownOffset : shownOffset - range;
  if (shown <= 0) return shownOffset;
  Node* v = viewport.Get();
  float h = v && v->Height() > 0 ? v->Height() : 1;
  shown = std::min(shown, h * 0.999f);
  float over = (1.0f / (1.0f - shown / h) - 1.0f) * h / kBandStiffness;
  return shownOffset < 0 ? -over : range + over;
}

Vec2 ScrollView::NormalizedPosition() const {
  float range = ScrollRange();
  if (range <= 0) return {0, 1};
  return {0, std::clamp(1.0f - Offset() / range, 0.0f, 1.0f)};
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
  gliding_ = false;
  velocity_ = 0;
  SetOffset((1.0f - std::clamp(y, 0.0f, 1.0f)) * ScrollRange());
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = dragScrolling;
  if (!dragging_) return;
  gliding_ = false;  // a finger catches a gliding list
  velocity_ = 0;
  lastFrameOffset_ = Offset();
  lastMoveTime_ = GetWorld().Time();
  dragStartOffset_ = Unband(lastFrameOffset_);  // caught mid-spring: no jump
}

void ScrollView::OnEndDrag(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  // A finger that stood still before lifting throws nothing.
  if (!inertia || GetWorld().Time() - lastMoveTime_ > kStillSeconds) velocity_ = 0;
  gliding_ = true;
}

void ScrollView::Update() {
  if (dragging_) TrackVelocity();
  else if (gliding_) Glide();
}

void ScrollView::TrackVelocity() {
  float dt = static_cast<float>(GetWorld().DeltaTime());
  float offset = Offset();
  if (dt > 0) {
    // Smoothed over the last frames, so a finger that stops before it lifts leaves no glide.
    float now = (offset - lastFrameOffset_) / dt;
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  if (offset != lastFrameOffset_) lastMoveTime_ = GetWorld().Time();
  lastFrameOffset_ = offset;
}

void ScrollView::Glide() {
  float dt = static_cast<float>(GetWorld().DeltaTime());
  if (dt <= 0) return;
  float offset = Offset();
  float target = std::clamp(offset, 0.0f, ScrollRange());
  if (offset != target) {
    offset = SmoothDamp(offset, target, velocity_, elasticity, dt);
    if (std::fabs(offset - target) < kStopDistance && std::fabs(velocity_) < kSettleSpeed) {
      offset = target;
      velocity_ = 0;
    }
  } else {
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
    offset += velocity_ * dt;
  }
  if (velocity_ == 0 && offset == std::clamp(offset, 0.0f, ScrollRange())) gliding_ = false;
  PlaceContent(offset);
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
  PlaceContent(RubberBand(dragStartOffset_ - (e.position.y - e.pressPosition.y) / scale));
}

void ScrollView::Sync() {
  Node* c = content.Get();
  Node* v = viewport.Get();
  if (!c || !v) return;
  float range = ScrollRange();
  // A content that shrank under a resting list snaps back; a moving one springs back itself.
  if (!dragging_ && !gliding_ && Offset() > range) {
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
