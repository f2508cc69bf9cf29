#pragma once
// The rectangle of a UI node inside its parent (y-down, parent space).
//
// Anchors are fractions of the parent's size (0 = left/top, 1 = right/bottom). When both
// anchors of an axis are equal, the node has a fixed size on that axis (sizeDelta); when they
// differ, the node stretches with its parent and sizeDelta is added to the anchored span.
// The pivot is the node's own reference point (fractions of its size); `position` is the
// pivot's offset from the anchor point that the pivot's fractions pick between the anchors.
// Rotation (degrees, clockwise on screen) and scale apply about the pivot.
#include "platform/Math.h"

namespace platform {

struct Geometry {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 sizeDelta{100, 100};
  float rotation = 0;
  Vec2 scale{1, 1};
};

}  // namespace platform
