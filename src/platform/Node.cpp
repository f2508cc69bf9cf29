/*
 * Maintains a tree in which each parent owns its children, and derives rectangles on request from
 * anchors, pivot, offset and parent size. Size and screen-transform queries climb to the root each
 * time, with no result stored here, so a change to an ancestor shows at once. Reordering and
 * reparenting move the owning pointer between lists, so the address of a node stays the same.
 * Changes to order, parent, activity or rectangle made through these methods mark the layout
 * dirty, and the world hears of an activity change only when the effective state flips.
 */
#include "platform/Node.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/NodePath.h"
#include "platform/World.h"

namespace platform {

Node::Node(World& world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() = default;

bool Node::ActiveInTree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Must be read before the flag changes. Under an inactive parent both readings are false, so the
  // world is not notified although the node's own flag has changed.
  bool was = ActiveInTree();
  activeSelf_ = active;
  if (was != ActiveInTree()) world_.NodeActivityChanged(*this, was);
  world_.MarkLayoutDirty();
}

Node* Node::Child(std::size_t index) const {
  if (index >= children_.size()) {
    Log::Error("Child index " + std::to_string(index) + " out of range on " + PathOf(*this));
    return nullptr;
  }
  return children_[index].get();
}

std::vector<Node*> Node::Children() const {
  std::vector<Node*> out;
  out.reserve(children_.size());
  for (auto& c : children_) out.push_back(c.get());
  return out;
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  for (std::size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  int from = SiblingIndex();
  int last = static_cast<int>(sib.size()) - 1;
  // The index is the final position. With A B C D, moving A to 2 erases it first (B C D) and then
  // inserts at 2, giving B C A D. An index of 9 becomes 3, which after the erase is the end of the
  // list and still a valid insertion point.
  int to = std::clamp(index, 0, last);
  if (from == to) return;
  // Ownership is taken out before the erase; erasing a slot that still held the pointer would
  // destroy this node.
  auto owned = std::move(sib[static_cast<std::size_t>(from)]);
  sib.erase(sib.begin() + from);
  sib.insert(sib.begin() + to, std::move(owned));
  world_.MarkLayoutDirty();
}

void Node::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// The walk starts at the parent, so a node is not its own descendant. That is why SetParent tests
// for itself separately.
bool Node::IsDescendantOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

void Node::SetParent(Node* newParent, bool keepScreenPosition) {
  if (newParent == parent_) return;
  if (newParent == this || (newParent && newParent->IsDescendantOf(this))) {
    Log::Error("Cannot move " + PathOf(*this) + " under its own descendant");
    return;
  }
  // Position and activity both depend on the old parent chain, so they are captured before the
  // node is detached.
  Vec2 screen = ScreenPosition();
  bool wasActive = ActiveInTree();
  std::unique_ptr<Node> owned;
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
    owned = std::move(*it);
    sib.erase(it);
  } else {
    auto& roots = world_.roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == this; });
    // A node without a parent is expected to be in the world's root list, as the search result is
    // used directly.
    owned = std::move(*it);
    roots.erase(it);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(std::move(owned));
    // The whole subtree takes the scene of its new parent. A node that becomes a root keeps the
    // scene it had.
    SetSceneRecursive(newParent->sceneId_);
  } else {
    world_.roots_.push_back(std::move(owned));
  }
  // Runs after the new parent is set, because the offset is solved in that parent's space. Only
  // the pivot's screen point is kept; rotation, scale and size delta stay as stored, so the node
  // may look different under the new parent.
  if (keepScreenPosition) SetScreenPosition(screen);
  if (wasActive != ActiveInTree()) world_.NodeActivityChanged(*this, wasActive);
  world_.MarkLayoutDirty();
}

void Node::SetSceneRecursive(int sceneId) {
  sceneId_ = sceneId;
  for (auto& c : children_) c->SetSceneRecursive(sceneId);
}

Node* Node::Find(const std::string& relativePath) const { return FindRelative(*this, relativePath); }

// Depth first in child order, with the node itself tested before its children; inactive nodes are
// found too.
Node* Node::FindByTag(const std::string& tag) {
  if (tag_ == tag) return this;
  for (auto& c : children_)
    if (Node* n = c->FindByTag(tag)) return n;
  return nullptr;
}

// ---- Rectangle ----

Vec2 Node::ParentSize() const {
  if (parent_) return parent_->Size();
  return world_.ScreenSize();
}

float Node::Width() const {
  // Anchors are fractions of the parent's width. Anchors 0 and 1 in a parent 800 wide with a size
  // delta of -40 give 760; with equal anchors the span is 0 and the delta is the width itself.
  float span = (geometry_.anchorMax.x - geometry_.anchorMin.x) * ParentSize().x;
  return span + geometry_.sizeDelta.x;
}

float Node::Height() const {
  float span = (geometry_.anchorMax.y - geometry_.anchorMin.y) * ParentSize().y;
  return span + geometry_.sizeDelta.y;
}

void Node::SetWidth(float width) {
  float span = (geometry_.anchorMax.x - geometry_.anchorMin.x) * ParentSize().x;
  // Solves the sum in Width for the delta, so the result holds for the parent's present size. With
  // stretched anchors the width still follows later changes of the parent.
  geometry_.sizeDelta.x = width - span;
  world_.MarkLayoutDirty();
}

void Node::SetHeight(float height) {
  float span = (geometry_.anchorMax.y - geometry_.anchorMin.y) * ParentSize().y;
  geometry_.sizeDelta.y = height - span;
  world_.MarkLayoutDirty();
}

Vec2 Node::TopLeftInParent() const {
  Vec2 ps = ParentSize();
  const Geometry& g = geometry_;
  // The reference point lies between the anchors at the pivot's fraction. With a parent 800 wide,
  // both anchors and the pivot at 0.5, position 10 and width 100, it is 400, the pivot lands at
  // 410 and the left edge at 360.
  Vec2 anchor{ps.x * (g.anchorMin.x + (g.anchorMax.x - g.anchorMin.x) * g.pivot.x),
              ps.y * (g.anchorMin.y + (g.anchorMax.y - g.anchorMin.y) * g.pivot.y)};
  Vec2 pivotPos = anchor + g.position;
  return {pivotPos.x - g.pivot.x * Width(), pivotPos.y - g.pivot.y * Height()};
}

void Node::SetTopLeftInParent(Vec2 topLeft) {
  Vec2 now = TopLeftInParent();
  // Size and anchors don't depend on the position, so shifting the position by the difference
  // moves the corner by exactly that much.
  geometry_.position = geometry_.position + (topLeft - now);
  world_.MarkLayoutDirty();
}

Affine Node::LocalToScreen() const {
  Vec2 size = Size();
  Vec2 pivotLocal{geometry_.pivot.x * size.x, geometry_.pivot.y * size.y};
  Vec2 topLeft = TopLeftInParent();
  // local -> move pivot to origin -> scale, rotate -> back to the pivot's place in the parent
  Affine local = Affine::Translate(topLeft + pivotLocal) * Affine::Rotate(geometry_.rotation) *
                 Affine::Scale(geometry_.scale) * Affine::Translate(Vec2{0, 0} - pivotLocal);
  if (parent_) return parent_->LocalToScreen() * local;
  return local;
}

Vec2 Node::ScreenCenter() const {
  Vec2 s = Size();
  return LocalToScreen().Apply({s.x / 2, s.y / 2});
}

Vec2 Node::ScreenPosition() const {
  Vec2 s = Size();
  // The node's own rotation and scale turn about the pivot, so they leave this point in place.
  return LocalToScreen().Apply({geometry_.pivot.x * s.x, geometry_.pivot.y * s.y});
}

void Node::SetScreenPosition(Vec2 screen) {
  Affine parentToScreen = parent_ ? parent_->LocalToScreen() : Affine{};
  Affine inv;
  // If the parent's transform can't be inverted, the node stays where it is.
  if (!parentToScreen.Invert(inv)) return;
  Vec2 inParent = inv.Apply(screen);
  // Both points are brought into the parent's space, since the stored position is an offset there
  // and not in screen pixels.
  Vec2 now = inv.Apply(ScreenPosition());
  geometry_.position = geometry_.position + (inParent - now);
  world_.MarkLayoutDirty();
}

bool Node::ContainsScreenPoint(Vec2 screen) const {
  Affine inv;
  if (!LocalToScreen().Invert(inv)) return false;
  // Testing in local space makes rotated and scaled rectangles work with a plain bounds check. All
  // four edges count as inside.
  Vec2 p = inv.Apply(screen);
  Vec2 s = Size();
  return p.x >= 0 && p.y >= 0 && p.x <= s.x && p.y <= s.y;
}

// ---- Components and removal ----

void Node::AttachComponent(std::unique_ptr<Component> component) {
  // The back pointer and the list entry are set before the world is told, so the component is
  // already reachable through its node by then. The reference stays valid because only the owning
  // pointer moves.
  component->node_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  world_.ComponentAttached(c);
}

void Node::Remove() { world_.QueueRemoval(*this); }

}  // namespace platform
