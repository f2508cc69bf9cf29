/*
 * Walks the node trees to tell the caller what is drawn, in what order and inside which clip box.
 * ForEachInDrawOrder sorts the roots and Visit descends, passing the clip down by value so that
 * one branch's mask does not reach its siblings.
 */
#include "platform/DrawOrder.h"

#include <algorithm>

#include "platform/Graphic.h"
#include "platform/Node.h"
#include "platform/UIScaler.h"
#include "platform/World.h"

namespace platform {

// Boxes that do not overlap give left > right or top > bottom, and Contains then rejects every
// point.
ScreenBox ScreenBox::Intersect(const ScreenBox& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

ScreenBox BoundsOf(const Node& node) {
  Affine m = node.LocalToScreen();
  Vec2 s = node.Size();
  // All four corners are needed because of rotation: an unscaled 100 by 50 node turned 90 degrees
  // covers 50 by 100.
  Vec2 corners[4] = {m.Apply({0, 0}), m.Apply({s.x, 0}), m.Apply({0, s.y}), m.Apply({s.x, s.y})};
  ScreenBox b{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (Vec2 c : corners) {
    b.left = std::min(b.left, c.x);
    b.right = std::max(b.right, c.x);
    b.top = std::min(b.top, c.y);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

namespace {
void Visit(Node& node, std::optional<ScreenBox> clip,
           const std::function<void(Node&, const std::optional<ScreenBox>&)>& visit) {
  if (!node.ActiveSelf()) return;
  visit(node, clip);
  // Narrowed after the visit, so a mask limits its descendants but not itself.
  if (node.GetComponent<Mask>()) {
    ScreenBox mine = BoundsOf(node);
    clip = clip ? clip->Intersect(mine) : mine;
  }
  for (Node* child : node.Children()) Visit(*child, clip, visit);
}
}  // namespace

void ForEachInDrawOrder(World& world, const std::function<void(Node&, const std::optional<ScreenBox>&)>& visit) {
  auto roots = world.Roots();
  std::stable_sort(roots.begin(), roots.end(), [](Node* a, Node* b) {
    auto* sa = a->GetComponent<UIScaler>();
    auto* sb = b->GetComponent<UIScaler>();
    return (sa ? sa->sortOrder : 0) < (sb ? sb->sortOrder : 0);
  });
  for (Node* r : roots) Visit(*r, std::nullopt, visit);
}

}  // namespace platform
