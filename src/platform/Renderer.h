#pragma once
// Draws the world once per frame (the device backend implements it; headless tests have none).
namespace platform {
class World;
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Draw(World& world) = 0;
};
}  // namespace platform
