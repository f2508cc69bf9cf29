#pragma once
// The main camera and lines through points.
//
// World space is y-down like the screen: a world point (x, y) on the plane z = 0 shows at
// screen position (x - position.x) * zoom + screen/2 with an orthographic camera, where
// zoom = screen height / (2 * orthographicSize). A perspective camera divides by the depth
// in front of it instead (field of view vertical, in degrees).
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Camera {
 public:
  Vec3 position{0, 0, -10};
  bool orthographic = true;
  float orthographicSize = 960;  // half the visible height in world units
  float fieldOfView = 60;

  Vec3 ScreenToWorldPoint(Vec3 screen, Vec2 screenSize) const;  // screen.z: depth from the camera
  Vec2 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
};

// A line drawn through an ordered list of points (world space through the main camera, or
// the node's local space on a canvas).
class Line : public Component {
 public:
  std::vector<Vec3> points;
  float width = 8;
  Color color{0, 0, 0, 1};
  bool useWorldSpace = true;

  void SetPositionCount(std::size_t n) { points.resize(n); }
  std::size_t PositionCount() const { return points.size(); }
  void SetPosition(std::size_t i, Vec3 p) {
    if (i < points.size()) points[i] = p;
  }
};

}  // namespace platform
