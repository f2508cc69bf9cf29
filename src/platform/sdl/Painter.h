#pragma once
// Fills and textured quads through an SDL renderer, in screen pixels after a node's transform.
// Axis-aligned quads go through the renderer's rectangle calls with their edges snapped to
// whole pixels (so neighbours meet without seams); rotated or mirrored ones become triangles.
#include <SDL.h>

#include <optional>

#include "platform/DrawOrder.h"
#include "platform/Math.h"

namespace platform::sdl {

struct LocalRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}
  SDL_Renderer* Get() const { return renderer_; }

  void SetClip(const std::optional<ScreenBox>& clip);
  void ResetClip();  // at the start of a frame: no clip, whatever the renderer had
  // Opaque colours are drawn without blending (cheaper, and exact).
  void Fill(const Affine& m, LocalRect r, Color c);
  // uv: the part of the texture (0..1, y-down).
  void Texture(SDL_Texture* texture, const Affine& m, LocalRect r, LocalRect uv, Color c);
  // A bar of `width` pixels from a to b (screen pixels), ends squared off half a width past them.
  void Bar(Vec2 a, Vec2 b, float width, Color c);

 private:
  void Triangles(SDL_Texture* texture, const Vec2 corners[4], LocalRect uv, Color c);
  SDL_Renderer* renderer_;
  bool hasClip_ = false;
  SDL_Rect clip_{};
};

SDL_Color ToSdl(Color c);
bool IsAxisAligned(const Affine& m);

}  // namespace platform::sdl
