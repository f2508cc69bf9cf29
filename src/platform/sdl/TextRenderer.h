#pragma once
// Draws text labels: the lines come from BreakTextLines (the same widths the layout measured),
// each piece is cut into font runs (FontSet::SplitRuns) and each run is drawn with the font
// that has its glyphs, at the pixel size the label shows at, so text stays sharp when the
// canvas is scaled. Runs of one line share a baseline. Rendered runs are cached as textures
// (white, tinted when drawn) and the least recently used go once the cache passes its budget.
#include <SDL.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/TextLines.h"
#include "platform/sdl/FontSet.h"
#include "platform/sdl/Painter.h"

namespace platform {
class TextLabel;
}

namespace platform::sdl {

class TextRenderer {
 public:
  TextRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts);
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // m: the label node's local space to screen pixels; size: the node's size.
  void DrawLabel(Painter& painter, const TextLabel& label, const Affine& m, Vec2 size);
  // Where a caret after the label's last character goes, in the node's local space.
  LocalRect CaretBox(const TextLabel& label, Vec2 size);

  std::size_t CachedBytes() const { return bytes_; }
  std::size_t CachedCount() const { return cache_.size(); }
  void SetBudget(std::size_t bytes) { budget_ = bytes; }

 private:
  struct Glyphs {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::size_t bytes = 0;
    std::list<std::string>::iterator use;
  };
  struct Placed {
    std::vector<TextLine> lines;
    std::vector<Vec2> origins;  // top-left of each line
  };
  Placed Place(const TextLabel& label, Vec2 size);
  void DrawPiece(Painter& painter, const TextPiece& piece, Vec2 origin, float baseline, const Affine& m, float scale,
                 Color color);
  float Baseline(const TextLine& line);
  const Glyphs* Get(FontFamily family, bool bold, bool italic, int px, const std::string& text);
  void Evict();

  SDL_Renderer* renderer_;
  std::shared_ptr<FontSet> fonts_;
  std::unordered_map<std::string, Glyphs> cache_;
  std::list<std::string> uses_;  // most recent first
  std::size_t bytes_ = 0;
  std::size_t budget_ = 48u << 20;
};

}  // namespace platform::sdl
