/*
 * Converts between screen pixels and world units; both directions share one zoom, so they undo
 * each other at equal depth.
 */
#include "platform/Camera.h"

#include <cmath>

namespace platform {
namespace {
float Zoom(const Camera& c, Vec2 screen, float depth) {
  if (c.orthographic) return c.orthographicSize > 0 ? screen.y / (2 * c.orthographicSize) : 1;
  // Degrees times pi / 360 is half the angle in radians: 60 degrees at depth 10 gives about 5.77
  // units, so 1920 pixels give a zoom near 166.
  float half = std::tan(c.fieldOfView * 3.14159265f / 360.0f) * depth;
  return half > 0 ? screen.y / (2 * half) : 1;
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, Vec2 size) const {
  float zoom = Zoom(*this, size, screen.z);
  return {(screen.x - size.x / 2) / zoom + position.x, (screen.y - size.y / 2) / zoom + position.y,
          position.z + screen.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, Vec2 size) const {
  float zoom = Zoom(*this, size, world.z - position.z);
  return {(world.x - position.x) * zoom + size.x / 2, (world.y - position.y) * zoom + size.y / 2};
}

}  // namespace platform
