#pragma once
// A vertical scroll view: `content` moves inside `viewport`; the scroll bar shows the position
// (value 1 is the top) and the visible fraction (size = viewport height / content height, at
// most 1). Dragging scrolls while dragScrolling is on; the bar's handle can be dragged too.
//
// Drag scrolling feels like a phone's: past either end the content follows the finger less
// and less (a rubber band, never further than the viewport's height); when the finger lifts,
// the content glides on at the finger's speed, slowing by `decelerationRate` per second, and
// an end that was passed springs back over about `elasticity` seconds. Setting the position
// (from code or the scroll bar) stops any glide at once.
#include "platform/Component.h"
#include "platform/PointerHandlers.h"
#include "platform/UiEvent.h"

namespace platform {

class ScrollBar;

class ScrollView : public Component, public DragHandler {
 public:
  NodeHandle content;
  NodeHandle viewport;
  Ref<ScrollBar> verticalScrollbar;
  bool vertical = true;
  bool dragScrolling = true;
  UiEvent<Vec2> onValueChanged;  // the normalized position (x, y), y = 1 at the top
  bool inertia = true;
  float decelerationRate = 0.135f;  // the part of the glide speed left after one second
  float elasticity = 0.1f;          // seconds the elastic stop takes to pull the content back

  Vec2 NormalizedPosition() const;
  void SetVerticalNormalizedPosition(float y);  // clamped to 0..1
  float ScrollRange() const;                    // content height - viewport height, >= 0

  // True while the content glides or springs back after a drag.
  bool IsMoving() const { return gliding_; }
  float Velocity() const { return velocity_; }  // content pixels per second, + scrolls down

  void OnCreated() override;
  void Update() override;
  void AfterUpdate() override { Sync(); }
  void OnBeginDrag(const PointerEvent&) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent&) override;
  // Applies the content's position to the bar (called after layout too).
  void Sync();

 private:
  float Offset() const;  // how far the content is scrolled up, in pixels
  void SetOffset(float offset);          // clamped to the scroll range
  void PlaceContent(float offset);       // not clamped (rubber band, spring back)
  float RubberBand(float rawOffset) const;  // the finger's offset to the shown one
  float Unband(float shownOffset) const;     // and back
  void TrackVelocity();
  void Glide();
  bool dragging_ = false;
  bool gliding_ = false;
  float dragStartOffset_ = 0;
  float velocity_ = 0;
  float lastFrameOffset_ = 0;
  double lastMoveTime_ = 0;
  Vec2 lastNotified_{-1, -1};
};

class ScrollBar : public Component, public PointerDownHandler, public DragHandler {
 public:
  float value = 1;  // 1 = top
  float size = 1;   // the visible fraction
  NodeHandle handle;
  bool interactable = true;
  UiEvent<float> onValueChanged;

  float Value() const { return value; }
  float Size() const { return size; }
  void SetValue(float v);  // clamped; notifies when it changes
  void SetValueWithoutNotify(float v);
  void SetSize(float s);

  void OnPointerDown(const PointerEvent& e) override { SetFromPointer(e.position); }
  void OnDrag(const PointerEvent& e) override { SetFromPointer(e.position); }

 private:
  void SetFromPointer(Vec2 screen);
  void UpdateHandle();
};

}  // namespace platform
