/*
 * Turns queued raw input into calls on the components of the node tree. The input methods only
 * append to a queue, which ProcessInput drains once per frame in order of arrival, keeping one
 * state per pointer id. A press picks its press, click and drag targets by climbing from the
 * top-most hit node; later moves and the release go to those stored targets, wherever the pointer
 * is by then. Targets are kept as handles and looked up again before each call, because a handler
 * may change the tree. Typed text and keys go to the selected component instead.
 */
#include "platform/EventSystem.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/DrawOrder.h"
#include "platform/Graphic.h"
#include "platform/Node.h"
#include "platform/TextTarget.h"
#include "platform/World.h"

namespace platform {
namespace {

// The first node from `start` up whose components implement H, and that component.
template <class H>
std::pair<Node*, H*> FindHandler(Node* start) {
  for (Node* n = start; n; n = n->Parent()) {
    // A node queued for removal is passed over, but the climb goes on, so an ancestor can still
    // take the event.
    if (n->IsRemovalQueued()) continue;
    for (auto& c : n->Components())
      if (auto* h = dynamic_cast<H*>(c.get())) return {n, h};
  }
  return {nullptr, nullptr};
}

// Looks at this one node without climbing, since the target was chosen earlier. Gives null when
// the node has since gone, been queued for removal or become inactive, and the caller then skips
// the call.
template <class H>
H* HandlerOn(Node* n) {
  if (!n || n->IsRemovalQueued() || !n->ActiveInTree()) return nullptr;
  for (auto& c : n->Components())
    if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {}

void EventSystem::PointerDown(int id, Vec2 p) { queue_.push_back({Queued::Type::Down, id, p, {}, {}}); }
void EventSystem::PointerMove(int id, Vec2 p) { queue_.push_back({Queued::Type::Move, id, p, {}, {}}); }
void EventSystem::PointerUp(int id, Vec2 p) { queue_.push_back({Queued::Type::Up, id, p, {}, {}}); }
void EventSystem::PointerCancel(int id) { queue_.push_back({Queued::Type::Cancel, id, {}, {}, {}}); }
void EventSystem::BackKey() { queue_.push_back({Queued::Type::Back, 0, {}, {}, {}}); }
void EventSystem::TextInput(const std::string& t) { queue_.push_back({Queued::Type::Text, 0, {}, t, {}}); }
void EventSystem::KeyPress(Key k) { queue_.push_back({Queued::Type::Key, 0, {}, {}, k}); }

Touch EventSystem::GetTouch(int index) const {
  // A bad index gives a default Touch, whose id 0 and phase Began look like a real one; check
  // TouchCount first.
  if (index < 0 || index >= TouchCount()) return {};
  return touches_[static_cast<std::size_t>(index)];
}

std::vector<Node*> EventSystem::HitTest(Vec2 screen) const {
  std::vector<Node*> hits;
  ForEachInDrawOrder(world_, [&](Node& n, const std::optional<ScreenBox>& clip) {
    if (clip && !clip->Contains(screen)) return;
    bool catches = false;
    for (auto& c : n.Components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->catchesPointer) catches = true;
    if (catches && !n.IsRemovalQueued() && n.ContainsScreenPoint(screen)) hits.push_back(&n);
  });
  // Nodes are visited in drawing order, where later ones cover earlier ones, so reversing puts the
  // top-most hit at the front.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

void EventSystem::Select(Component* target) {
  Component* old = selected_.Get();
  if (old == target) return;
  // The new selection is stored before the old target hears of it, so code run from OnDeselect
  // already sees the new state and a repeated Select(nullptr) returns early.
  selected_ = Ref<Component>(target);
  if (auto* t = dynamic_cast<TextTarget*>(old)) t->OnDeselect();
}

Component* EventSystem::Selected() const { return selected_.Get(); }

// States are created on first use and kept after release, so that a click count can carry over to
// the next press. The reference points into a vector and does not outlast the adding of another
// pointer id.
EventSystem::PointerState& EventSystem::StateFor(int id) {
  for (auto& s : pointers_)
    if (s.id == id) return s;
  pointers_.push_back({});
  pointers_.back().id = id;
  return pointers_.back();
}

PointerEvent EventSystem::MakeEvent(const PointerState& s, Vec2 delta) const {
  return {s.id, s.position, s.pressPosition, delta, s.clickCount, s.dragging};
}

void EventSystem::UpdateTouch(int id, TouchPhase phase, Vec2 pos) {
  for (auto& t : touches_)
    if (t.id == id) {
      t.phase = phase;
      t.position = pos;
      return;
    }
  // Only a press may add a touch; a move or release for an unknown id is ignored.
  if (phase == TouchPhase::Began) touches_.push_back({id, phase, pos});
}

void EventSystem::ProcessInput() {
  backKeyDown_ = false;
  // Touches that ended last frame are gone; the others are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) t.phase = TouchPhase::Stationary;

  // The queue is taken out first, so input that a handler queues during the loop waits for the
  // next frame and cannot disturb the iteration.
  auto queue = std::move(queue_);
  queue_.clear();
  for (const Queued& q : queue) {
    switch (q.type) {
      case Queued::Type::Down: {
        // Only ids from 0 up count as touches. If a press and its release arrive in the same
        // batch, the touch shows only as Ended that frame.
        if (q.pointerId >= 0) UpdateTouch(q.pointerId, TouchPhase::Began, q.position);
        HandleDown(StateFor(q.pointerId), q.position);
        break;
      }
      case Queued::Type::Move:
        if (q.pointerId >= 0) UpdateTouch(q.pointerId, TouchPhase::Moved, q.position);
        HandleMove(StateFor(q.pointerId), q.position);
        break;
      case Queued::Type::Up:
        if (q.pointerId >= 0) UpdateTouch(q.pointerId, TouchPhase::Ended, q.position);
        HandleUp(StateFor(q.pointerId), q.position, false);
        break;
      case Queued::Type::Cancel: {
        PointerState& s = StateFor(q.pointerId);
        // A cancel carries no position, so the pointer's last known one is used.
        if (q.pointerId >= 0) UpdateTouch(q.pointerId, TouchPhase::Canceled, s.position);
        HandleUp(s, s.position, true);
        break;
      }
      case Queued::Type::Back: backKeyDown_ = true; break;
      case Queued::Type::Text:
        if (auto* t = dynamic_cast<TextTarget*>(Selected())) t->OnTextInput(q.text);
        break;
      case Queued::Type::Key:
        // Escape acts as the back key and is not passed to the text target.
        if (q.key == Key::Escape) backKeyDown_ = true;
        else if (auto* t = dynamic_cast<TextTarget*>(Selected())) t->OnKey(q.key);
        break;
    }
  }
}

void EventSystem::HandleDown(PointerState& s, Vec2 pos) {
  s.down = true;
  s.dragging = false;
  s.position = s.pressPosition = pos;
  auto hits = HitTest(pos);
  Node* top = hits.empty() ? nullptr : hits.front();
  UpdateHover(s, hits);
  // Time runs from the last completed click to this press; -1 means there was none. After a click
  // at 1.00 s, a press at 1.25 s within 40 pixels gives count 2, while one at 1.40 s starts again
  // at 1.
  if (s.lastClickTime >= 0 && world_.Time() - s.lastClickTime <= kDoubleTapSeconds &&
      (pos - s.lastClickPosition).Length() <= kClickRadius)
    ++s.clickCount;
  else
    s.clickCount = 1;
  // The three searches are independent, so a child can take the click while an ancestor takes the
  // drag.
  auto [pressNode, press] = FindHandler<PointerDownHandler>(top);
  auto [clickNode, click] = FindHandler<PointerClickHandler>(top);
  auto [dragNode, drag] = FindHandler<DragHandler>(top);
  s.pressTarget = pressNode ? pressNode->Handle() : NodeHandle{};
  s.clickTarget = clickNode ? clickNode->Handle() : NodeHandle{};
  s.dragTarget = dragNode ? dragNode->Handle() : NodeHandle{};
  // A press outside the selected field ends its editing.
  if (Component* sel = Selected(); sel && (!top || (&sel->GetNode() != top && !top->IsDescendantOf(&sel->GetNode()))))
    Select(nullptr);
  if (press) {
    PointerEvent e = MakeEvent(s, {});
    world_.Guard("OnPointerDown", pressNode, [&] { press->OnPointerDown(e); });
  }
}

void EventSystem::HandleMove(PointerState& s, Vec2 pos) {
  Vec2 delta = pos - s.position;
  s.position = pos;
  // Pointers with negative ids hover without being pressed; a touch that is not down gets an empty
  // hit list.
  UpdateHover(s, s.down || s.id < 0 ? HitTest(pos) : std::vector<Node*>{});
  if (!s.down) return;
  Node* dragNode = s.dragTarget.Get();
  // Distance is measured from the press, not from the last move. Pressed at x = 100, a move to 106
  // does nothing and a move to 111 begins the drag, with a delta of 5.
  if (!s.dragging && dragNode && (pos - s.pressPosition).Length() >= kDragThreshold) {
    s.dragging = true;
    if (auto* d = HandlerOn<DragHandler>(dragNode)) {
      PointerEvent e = MakeEvent(s, delta);
      world_.Guard("OnBeginDrag", dragNode, [&] { d->OnBeginDrag(e); });
    }
  }
  if (s.dragging) {
    // Looked up afresh, because OnBeginDrag may have removed or deactivated the node. The move
    // that begins a drag also delivers its first OnDrag.
    if (auto* d = HandlerOn<DragHandler>(s.dragTarget.Get())) {
      PointerEvent e = MakeEvent(s, delta);
      world_.Guard("OnDrag", s.dragTarget.Get(), [&] { d->OnDrag(e); });
    }
  }
}

void EventSystem::HandleUp(PointerState& s, Vec2 pos, bool canceled) {
  if (!s.down) return;
  s.position = pos;
  s.down = false;
  // Built before `dragging` is reset, so the handlers can tell a release that ends a drag.
  PointerEvent e = MakeEvent(s, {});
  if (auto* up = HandlerOn<PointerUpHandler>(s.pressTarget.Get()))
    world_.Guard("OnPointerUp", s.pressTarget.Get(), [&] { up->OnPointerUp(e); });
  // A cancel still sends OnPointerUp and OnEndDrag; only the click is withheld. Without a drag
  // target `dragging` stays false, so even a long movement can end in a click.
  if (s.dragging) {
    if (auto* d = HandlerOn<DragHandler>(s.dragTarget.Get()))
      world_.Guard("OnEndDrag", s.dragTarget.Get(), [&] { d->OnEndDrag(e); });
  } else if (!canceled) {
    Node* clickNode = s.clickTarget.Get();
    auto hits = HitTest(pos);
    bool over = clickNode && !hits.empty() && (hits.front() == clickNode || hits.front()->IsDescendantOf(clickNode));
    if (over) {
      s.lastClickTime = world_.Time();
      s.lastClickPosition = pos;
      if (auto* c = HandlerOn<PointerClickHandler>(clickNode))
        world_.Guard("OnPointerClick", clickNode, [&] { c->OnPointerClick(e); });
    }
  }
  s.dragging = false;
  s.pressTarget = s.clickTarget = s.dragTarget = {};
  if (s.id >= 0) UpdateHover(s, {});  // a lifted finger hovers nothing
}

// Compares the old and new chains from hit node to root. Moving between two siblings exits one and
// then enters the other, while their shared parent hears nothing.
void EventSystem::UpdateHover(PointerState& s, const std::vector<Node*>& hits) {
  std::vector<NodeHandle> now;
  for (Node* n = hits.empty() ? nullptr : hits.front(); n; n = n->Parent()) now.push_back(n->Handle());
  PointerEvent e = MakeEvent(s, {});
  for (NodeHandle h : s.hovered)
    if (std::find(now.begin(), now.end(), h) == now.end())
      if (auto* x = HandlerOn<PointerExitHandler>(h.Get())) world_.Guard("OnPointerExit", h.Get(), [&] { x->OnPointerExit(e); });
  for (NodeHandle h : now)
    if (std::find(s.hovered.begin(), s.hovered.end(), h) == s.hovered.end())
      if (auto* x = HandlerOn<PointerEnterHandler>(h.Get())) world_.Guard("OnPointerEnter", h.Get(), [&] { x->OnPointerEnter(e); });
  s.hovered = std::move(now);
}

void EventSystem::Forget(Node& node) {
  NodeHandle h = node.Handle();
  for (auto& s : pointers_) {
    if (s.pressTarget == h) s.pressTarget = {};
    if (s.clickTarget == h) s.clickTarget = {};
    if (s.dragTarget == h) {
      s.dragTarget = {};
      // The drag ends with its target, without an OnEndDrag.
      s.dragging = false;
    }
    std::erase(s.hovered, h);
  }
  // Cleared directly and not through Select, so the departing component gets no OnDeselect.
  if (Component* sel = selected_.Get(); sel && &sel->GetNode() == &node) selected_ = {};
}

}  // namespace platform
