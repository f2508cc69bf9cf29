/*
 * Draws solid rectangles, textured rectangles and thick lines with an SDL renderer. Fill and
 * Texture skip invisible input, then use SDL's rectangle calls when the transform is upright, or
 * compute four corners and hand them to Triangles, which Bar uses directly. The clip last set is
 * cached in hasClip_ and clip_ to save repeated SDL calls, so clip changes should go through
 * SetClip and ResetClip.
 */
#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform::sdl {
namespace {
Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Rounds both edges rather than the position and the size. A span from 10.4 to 20.8 covers pixels
// 10 to 21, and a neighbour starting at 20.8 starts at 21 as well.
SDL_Rect Snap(const Affine& m, LocalRect r) {
  Vec2 a = m.Apply({r.x, r.y});
  Vec2 b = m.Apply({r.x + r.w, r.y + r.h});
  int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
  int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
  return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Mirrored transforms are refused too: Snap would give them a negative width or height, which the
// callers skip.
bool IsAxisAligned(const Affine& m) {
  return std::fabs(m.b) < 1e-5f && std::fabs(m.c) < 1e-5f && m.a > 0 && m.d > 0;
}

void Painter::SetClip(const std::optional<ScreenBox>& clip) {
  if (!clip) {
    if (hasClip_) SDL_RenderSetClipRect(renderer_, nullptr);
    hasClip_ = false;
    return;
  }
  int x0 = static_cast<int>(std::lround(clip->left)), y0 = static_cast<int>(std::lround(clip->top));
  SDL_Rect r{x0, y0, std::max(0, static_cast<int>(std::lround(clip->right)) - x0),
             std::max(0, static_cast<int>(std::lround(clip->bottom)) - y0)};
  if (hasClip_ && SDL_RectEquals(&r, &clip_)) return;
  SDL_RenderSetClipRect(renderer_, &r);
  hasClip_ = true;
  clip_ = r;
}

// Calls SDL even when hasClip_ is false, because the cached state cannot show a clip that was set
// on the renderer by other means.
void Painter::ResetClip() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  hasClip_ = false;
}

void Painter::Fill(const Affine& m, LocalRect r, Color c) {
  if (c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  SDL_Color s = ToSdl(c);
  // Opacity is judged after rounding to 8 bits, so an alpha of 0.999 counts as 255. The mode also
  // governs the untextured triangles below.
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  if (IsAxisAligned(m)) {
    SDL_Rect px = Snap(m, r);
    if (px.w > 0 && px.h > 0) SDL_RenderFillRect(renderer_, &px);
    return;
  }
  Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                     m.Apply({r.x, r.y + r.h})};
  Triangles(nullptr, corners, {}, c);
}

void Painter::Texture(SDL_Texture* texture, const Affine& m, LocalRect r, LocalRect uv, Color c) {
  if (!texture || c.a <= 0 || r.w <= 0 || r.h <= 0) return;
  SDL_Color s = ToSdl(c);
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(texture, s.a);
  if (IsAxisAligned(m)) {
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // uv is a fraction of the texture: x = 0.25 on a 256-pixel width starts at texel 64.
    SDL_Rect src{static_cast<int>(std::lround(uv.x * tw)), static_cast<int>(std::lround(uv.y * th)),
                 static_cast<int>(std::lround(uv.w * tw)), static_cast<int>(std::lround(uv.h * th))};
    SDL_Rect dst = Snap(m, r);
    if (dst.w > 0 && dst.h > 0 && src.w > 0 && src.h > 0) SDL_RenderCopy(renderer_, texture, &src, &dst);
    return;
  }
  Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x + r.w, r.y + r.h}),
                     m.Apply({r.x, r.y + r.h})};
  Triangles(texture, corners, uv, c);
}

void Painter::Bar(Vec2 a, Vec2 b, float width, Color c) {
  Vec2 d = b - a;
  float len = d.Length();
  // A zero length would divide by zero below, so a bar whose ends coincide draws nothing.
  if (len <= 0 || width <= 0 || c.a <= 0) return;
  Vec2 u = d * (1.0f / len);
  // n is half a width across the bar and ext half a width along it. From (0,0) to (10,0) with
  // width 4, the quad spans x from -2 to 12 and y from -2 to 2.
  Vec2 n{-u.y * width / 2, u.x * width / 2};
  Vec2 ext = u * (width / 2);
  Vec2 p0 = a - ext, p1 = b + ext;
  Vec2 corners[4] = {p0 + n, p1 + n, p1 - n, p0 - n};
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  Triangles(nullptr, corners, {}, c);
}

// The corners must run round the outline, since the two triangles share the diagonal from 0 to 2.
// Without a texture, the caller sets the draw blend mode first.
void Painter::Triangles(SDL_Texture* texture, const Vec2 corners[4], LocalRect uv, Color c) {
  SDL_Color col = ToSdl(c);
  if (texture) {
    // The tint travels in the vertex colours here, so the texture's own modulation goes back to
    // neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
  }
  const float us[4] = {uv.x, uv.x + uv.w, uv.x + uv.w, uv.x};
  const float vs[4] = {uv.y, uv.y, uv.y + uv.h, uv.y + uv.h};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {{corners[i].x, corners[i].y}, col, {us[i], vs[i]}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

}  // namespace platform::sdl
