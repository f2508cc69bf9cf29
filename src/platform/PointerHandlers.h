#pragma once
// Interfaces a component implements to receive pointer events on its node. The event system
// gives each event to the first node, from the hit node up through its ancestors, that has a
// component implementing the event's interface.
#include "platform/Math.h"

namespace platform {

// Pointer ids: touches are 0, 1, 2, ... (one per finger); mouse buttons are negative
// (-1 left, -2 right, -3 middle).
struct PointerEvent {
  int pointerId = -1;
  Vec2 position;       // screen pixels
  Vec2 pressPosition;  // where the pointer went down
  Vec2 delta;          // movement since the last event of this pointer
  int clickCount = 0;  // 1 for a single tap, 2 for a double tap, ...
  bool dragging = false;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& e) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace platform
