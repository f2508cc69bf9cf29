/*
 * Renders the world off screen at a requested size and writes the result as a PNG. SaveScreenshot
 * resizes the live world, lays it out, draws it into a memory surface, then restores the old size
 * and lays it out again before saving. The checks that can return early come before the resize, so
 * they have nothing to undo.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include <functional>

#include "platform/Layout.h"
#include "platform/Node.h"
#include "platform/Resources.h"
#include "platform/ScrollView.h"
#include "platform/World.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform::sdl {
namespace {

// At 4 bytes per pixel, the largest square surface takes 1 GiB.
constexpr int kMaxSide = 16384;

// Lays the world out for its current screen size, with scroll bars in step, as a frame would.
void LayOut(World& world) {
  LayoutTree(world);
  std::function<void(Node&)> sync = [&](Node& n) {
    // An inactive node is not synced, but its children are still visited.
    if (auto* s = n.GetComponent<ScrollView>(); s && n.ActiveInTree()) s->Sync();
    for (Node* c : n.Children()) sync(*c);
  };
  for (Node* root : world.Roots()) sync(*root);
}

struct Canvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The software renderer draws into the surface, so it has to go first.
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

}  // namespace

bool SaveScreenshot(World& world, const std::string& pngPath, int w, int h, std::string& error) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    error = "screenshot size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
    return false;
  }
  Canvas canvas;
  canvas.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  if (canvas.surface) canvas.renderer = SDL_CreateSoftwareRenderer(canvas.surface);
  // This also catches a failed surface, which leaves the renderer null.
  if (!canvas.renderer) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    return false;
  }
  auto fonts = std::make_shared<FontSet>(world.Res().ContentRoot() + "/fonts");
  if (!fonts->Ok()) {
    error = fonts->Error();
    return false;
  }
  Vec2 before = world.ScreenSize();
  world.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
  LayOut(world);
  {
    SdlRenderer renderer(canvas.renderer, fonts);
    renderer.Draw(world);
  }
  // SDL may still hold queued draw commands, and no present call follows to push them onto the
  // surface.
  SDL_RenderFlush(canvas.renderer);
  world.SetScreenSize(before);
  LayOut(world);
  if (IMG_SavePNG(canvas.surface, pngPath.c_str()) != 0) {
    error = "cannot write " + pngPath + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace platform::sdl
