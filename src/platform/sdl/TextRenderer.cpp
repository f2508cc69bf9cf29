/*
 * Draws laid-out labels as textured boxes, one per run of text in a single font family.
 * DrawLabel() places the lines and passes each piece to DrawPiece(), which measures at the label's
 * size but takes its texture from Get() at the size on screen. CaretBox() shares Place() with it,
 * so the caret follows the text's alignment. The cache, the use list and the byte count describe
 * the same entries and must change together.
 */
#include "platform/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"
#include "platform/TextLabel.h"

namespace platform::sdl {
namespace {
int Px(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

float ScaleOf(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

Color Times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

TextRenderer::~TextRenderer() {
  // The textures belong to the SDL renderer, so this object must be destroyed before it.
  for (auto& [key, g] : cache_)
    if (g.texture) SDL_DestroyTexture(g.texture);
}

TextRenderer::Placed TextRenderer::Place(const TextLabel& label, Vec2 size) {
  Placed p{LabelLines(label), {}};
  float total = 0;
  for (const TextLine& l : p.lines) total += l.height;
  // Two lines of 20 in a box 100 high start at 0 for top, 60 for bottom and 30 for centre. Text
  // taller than the box gets a negative start when centred or at the bottom.
  float y = label.verticalAlign == VerticalAlign::Top      ? 0
            : label.verticalAlign == VerticalAlign::Bottom ? size.y - total
                                                           : (size.y - total) / 2;
  for (const TextLine& l : p.lines) {
    float x = label.align == TextAlign::Left ? 0 : label.align == TextAlign::Right ? size.x - l.width
                                                                                  : (size.x - l.width) / 2;
    p.origins.push_back({x, y});
    y += l.height;
  }
  return p;
}

// The baseline sits where both families' ascent and descent, centred in the line, put it.
float TextRenderer::Baseline(const TextLine& line) {
  int px = Px(line.size);
  int ascent = 0, descent = 0;
  for (FontFamily f : {FontFamily::Latin, FontFamily::Arabic})
    if (TTF_Font* font = fonts_->Get(f, false, false, px)) {
      ascent = std::max(ascent, TTF_FontAscent(font));
      // SDL_ttf reports descent as a negative number, hence the sign. With a height of 30, ascent
      // 18 and descent 6, the baseline is 3 + 18 = 21 below the line's top.
      descent = std::max(descent, -TTF_FontDescent(font));
    }
  return (line.height - static_cast<float>(ascent + descent)) / 2 + static_cast<float>(ascent);
}

void TextRenderer::DrawLabel(Painter& painter, const TextLabel& label, const Affine& m, Vec2 size) {
  if (!fonts_ || !fonts_->Ok()) return;
  float scale = ScaleOf(m);
  // A node scaled to nothing stops here, as DrawPiece() divides by the scale.
  if (scale <= 0) return;
  Placed placed = Place(label, size);
  for (std::size_t i = 0; i < placed.lines.size(); ++i) {
    const TextLine& line = placed.lines[i];
    float baseline = placed.origins[i].y + Baseline(line);
    for (const TextPiece& piece : line.pieces) {
      // A piece with its own colour still takes the label's alpha, so fading the label fades all
      // its text.
      Color color = piece.style.hasColor ? Times(piece.style.color, label.color.a) : label.color;
      DrawPiece(painter, piece, placed.origins[i], baseline, m, scale, color);
    }
  }
}

void TextRenderer::DrawPiece(Painter& painter, const TextPiece& piece, Vec2 origin, float baseline, const Affine& m,
                             float scale, Color color) {
  const TextRun& s = piece.style;
  int refPx = Px(s.size);
  // At size 20 and scale 1.5, text is measured at 20 but rendered at 30, then divided by 1.5 for
  // the matrix to enlarge. Glyphs stay sharp and advances do not depend on the scale.
  int drawPx = Px(s.size * scale);
  float x = origin.x + piece.x;
  for (const FontRun& run : fonts_->SplitRuns(piece.text, refPx)) {
    TTF_Font* ref = fonts_->Get(run.family, s.bold, s.italic, refPx);
    int advance = 0, h = 0;
    if (!ref || TTF_SizeUTF8(ref, run.text.c_str(), &advance, &h) != 0) continue;
    // Spaces need no texture; they only move x on.
    if (run.text.find_first_not_of(' ') != std::string::npos)
      if (const Glyphs* g = Get(run.family, s.bold, s.italic, drawPx, run.text)) {
        LocalRect dst{x, baseline - static_cast<float>(TTF_FontAscent(ref)), g->w / scale, g->h / scale};
        painter.Texture(g->texture, m, dst, {0, 0, 1, 1}, color);
      }
    x += static_cast<float>(advance);
  }
  if (s.underline) {
    // At least one output pixel thick: at scale 0.5 and size 20, 1.2 is raised to 2.
    float thick = std::max(1.0f / scale, s.size * 0.06f);
    painter.Fill(m, {origin.x + piece.x, baseline + s.size * 0.1f, piece.width, thick}, color);
  }
}

LocalRect TextRenderer::CaretBox(const TextLabel& label, Vec2 size) {
  Placed placed = Place(label, size);
  const TextLine& last = placed.lines.back();
  Vec2 o = placed.origins.back();
  float h = last.height * 0.8f;
  return {o.x + last.width + 2, o.y + (last.height - h) / 2, std::max(3.0f, label.fontSize * 0.07f), h};
}

// The result is for immediate use, since a later call may evict the entry.
const TextRenderer::Glyphs* TextRenderer::Get(FontFamily family, bool bold, bool italic, int px,
                                              const std::string& text) {
  std::string key = std::to_string(static_cast<int>(family)) + (bold ? "b" : "-") + (italic ? "i" : "-") +
                    std::to_string(px) + ":" + text;
  if (auto it = cache_.find(key); it != cache_.end()) {
    // Splicing moves the list node without invalidating the stored iterator.
    uses_.splice(uses_.begin(), uses_, it->second.use);
    return it->second.texture ? &it->second : nullptr;
  }
  Glyphs g;
  if (TTF_Font* font = fonts_->Get(family, bold, italic, px)) {
    // Rendered in white so that the tint at drawing time sets the colour, and one entry serves
    // every colour.
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
      g.texture = SDL_CreateTextureFromSurface(renderer_, surface);
      g.w = surface->w;
      g.h = surface->h;
      SDL_FreeSurface(surface);
    }
  }
  if (g.texture) SDL_SetTextureBlendMode(g.texture, SDL_BLENDMODE_BLEND);
  // A failed render is stored too, with no texture and only its key's length as cost, so it is not
  // tried again while it stays cached.
  g.bytes = static_cast<std::size_t>(g.w) * g.h * 4 + key.size();
  uses_.push_front(key);
  g.use = uses_.begin();
  bytes_ += g.bytes;
  auto& stored = cache_[key] = g;
  Evict();
  return stored.texture ? &stored : nullptr;
}

// Leaves the newest entry alone: it is about to be drawn.
void TextRenderer::Evict() {
  while (bytes_ > budget_ && uses_.size() > 1) {
    // The key is read from the use list, so its node is popped only after the lookup.
    auto it = cache_.find(uses_.back());
    bytes_ -= it->second.bytes;
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    cache_.erase(it);
    uses_.pop_back();
  }
}

}  // namespace platform::sdl
