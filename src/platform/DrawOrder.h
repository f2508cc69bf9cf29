#pragma once
// The order in which nodes are drawn (and, reversed, hit-tested): root canvases by their
// scaler's sort order (stable in scene order), then each tree depth-first, a parent before its
// children, earlier siblings first. Nodes under a Mask are clipped to the mask's screen box.
#include <functional>
#include <optional>

#include "platform/Math.h"

namespace platform {

class Node;
class World;

struct ScreenBox {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Contains(Vec2 p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
  bool Intersects(const ScreenBox& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
  ScreenBox Intersect(const ScreenBox& o) const;
};

ScreenBox BoundsOf(const Node& node);

// Visits every active node in draw order with the clip box that applies to it (if any).
void ForEachInDrawOrder(World& world, const std::function<void(Node&, const std::optional<ScreenBox>&)>& visit);

}  // namespace platform
