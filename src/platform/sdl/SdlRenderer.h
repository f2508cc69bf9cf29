#pragma once
// Draws the node tree through an SDL renderer (a window's, or a software renderer on a
// surface), in the engine's draw order, with mask clipping:
//   - Image: its picture tinted by its colour (aspect kept when asked), or a plain fill;
//     RawPicture: the uv part of its picture (0..1, y-down like the screen);
//   - TextLabel: rich text, aligned and wrapped as the layout measured it;
//   - InputField: a blinking caret after its text while it is focused;
//   - Button: the graphic on its node is darkened while pressed;
//   - Line: a bar per segment, through the main camera (world space) or in its node's space.
// Toggles, sliders and scroll bars show through the nodes they move and show.
// A canvas whose scaler draws ThroughCamera moves with the main camera (its origin follows the
// camera's view of the world origin); overlay canvases stay on the screen.
//
// Every frame the visible items are collected with a signature of everything that affects
// their pixels; when the signature matches the last drawn frame nothing is drawn, so an idle
// screen costs a walk of the tree. Nodes outside the screen or their mask are skipped.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DrawOrder.h"
#include "platform/Renderer.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/TextRenderer.h"
#include "platform/sdl/TextureCache.h"

namespace platform {
class Node;
class Line;
}

namespace platform::sdl {

class SdlRenderer : public Renderer {
 public:
  SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts);
  void Draw(World& world) override;
  // The next Draw draws even if nothing seems changed (window exposed, textures lost).
  void ForceRedraw() { force_ = true; }
  bool LastFrameDrew() const { return drew_; }
  void SetClearColor(Color c) { clear_ = c; }

  TextureCache& Pictures() { return pictures_; }
  TextRenderer& Text() { return text_; }

 private:
  struct Item {
    Node* node;
    Affine m;  // local space to output pixels
    Vec2 size;
    std::optional<ScreenBox> clip;
  };
  void Collect(World& world);
  void Paint(World& world);
  void PaintItem(World& world, const Item& item);
  void DrawLine(World& world, const Line& line, const Affine& m);

  SDL_Renderer* renderer_;
  Painter painter_;
  TextureCache pictures_;
  TextRenderer text_;
  Color clear_{0, 0, 0, 1};
  std::vector<Item> items_;
  std::uint64_t signature_ = 0;
  std::uint64_t drawnSignature_ = 0;
  bool force_ = true;
  bool drew_ = false;
};

}  // namespace platform::sdl
