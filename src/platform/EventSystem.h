#pragma once
// Pointer, touch and key input. Backends (the SDL device backend, the scenario runner, tests)
// queue raw input; the world hands it out at the start of the next frame.
//
// What one pointer reports, frame by frame (D = down, M = move, U = up):
//   D            press -> OnPointerDown on the press target (first handler up from the hit node)
//   M < drag     nothing but enter/leave as the hovered node changes
//   M >= drag    OnBeginDrag then OnDrag on the drag target; every further M is an OnDrag
//   U            OnPointerUp on the press target (wherever the pointer is now);
//                OnEndDrag if a drag began; OnPointerClick on the click target when no drag
//                began and the pointer is still over it, with the click count
//   enter/leave  OnPointerEnter/OnPointerExit on nodes that the pointer's hovered chain gains
//                or loses (touches hover only while down)
// A second click of the same pointer within kDoubleTapSeconds and kClickRadius of the
// previous one has clickCount 2 (then 3, ...).
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/NodeHandle.h"
#include "platform/PointerHandlers.h"

namespace platform {

class Node;
class World;
class Component;

// Gesture constants, in seconds and screen pixels.
inline constexpr double kDoubleTapSeconds = 0.3;
inline constexpr float kClickRadius = 40.0f;
inline constexpr float kDragThreshold = 10.0f;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;
};

enum class Key { Backspace, Enter, Escape };

class EventSystem {
 public:
  explicit EventSystem(World& world);

  // Raw input (queued; handled at the start of the next frame).
  void PointerDown(int pointerId, Vec2 position);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  void PointerCancel(int pointerId);
  void BackKey();
  void TextInput(const std::string& utf8);
  void KeyPress(Key key);

  // What happened this frame.
  bool BackKeyDown() const { return backKeyDown_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  Touch GetTouch(int index) const;

  // Every node under the screen point whose graphic catches the pointer, top-most first.
  std::vector<Node*> HitTest(Vec2 screen) const;

  // The input field (or other text target) that receives typing.
  void Select(Component* target);
  Component* Selected() const;

  void ProcessInput();     // called by the world at the start of a frame
  void Forget(Node& node); // called by the world when a node goes

 private:
  struct Queued {
    enum class Type { Down, Move, Up, Cancel, Back, Text, Key } type;
    int pointerId = 0;
    Vec2 position;
    std::string text;
    Key key = Key::Enter;
  };
  struct PointerState {
    int id = 0;
    bool down = false;
    Vec2 position;
    Vec2 pressPosition;
    NodeHandle pressTarget;
    NodeHandle clickTarget;
    NodeHandle dragTarget;
    bool dragging = false;
    std::vector<NodeHandle> hovered;  // the hovered node and its ancestors
    double lastClickTime = -1;
    Vec2 lastClickPosition;
    int clickCount = 0;
  };

  PointerState& StateFor(int id);
  void HandleDown(PointerState& s, Vec2 pos);
  void HandleMove(PointerState& s, Vec2 pos);
  void HandleUp(PointerState& s, Vec2 pos, bool canceled);
  // The hovered chain becomes the top hit and its ancestors (none: hovers nothing).
  void UpdateHover(PointerState& s, const std::vector<Node*>& hits);
  void UpdateTouch(int id, TouchPhase phase, Vec2 pos);
  PointerEvent MakeEvent(const PointerState& s, Vec2 delta) const;

  World& world_;
  std::vector<Queued> queue_;
  std::vector<PointerState> pointers_;
  std::vector<Touch> touches_;
  bool backKeyDown_ = false;
  Ref<Component> selected_;
};

}  // namespace platform
