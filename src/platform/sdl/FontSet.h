#pragma once
// The bundled fonts, opened through SDL2_ttf at each size on first use. SDL2_ttf has no font
// fallback of its own, so a label's text is cut into runs by script: Arabic letters (and any
// glyph only it has) go to Noto Sans Arabic, everything else to DejaVu Sans.
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace platform::sdl {

enum class FontFamily { Latin, Arabic };

struct FontRun {
  std::string text;
  FontFamily family;
};

class FontSet {
 public:
  // `fontDir` holds the .ttf files (content/fonts). TTF_Init is done here if needed.
  explicit FontSet(std::string fontDir);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  // The font for a family, style and pixel size (sizes are rounded), or nullptr.
  TTF_Font* Get(FontFamily family, bool bold, bool italic, int size);
  // Cuts UTF-8 text into runs of one family each.
  std::vector<FontRun> SplitRuns(const std::string& utf8, int size);

 private:
  std::string dir_;
  bool ok_ = false;
  std::string error_;
  std::map<std::tuple<FontFamily, bool, bool, int>, TTF_Font*> fonts_;
};

}  // namespace platform::sdl
