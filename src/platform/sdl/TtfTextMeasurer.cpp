/*
 * Measures a line by splitting it into font runs and adding up their widths at the rounded pixel
 * size. A run without a font, or one SDL_ttf cannot measure, adds nothing.
 */
#include "platform/sdl/TtfTextMeasurer.h"

#include <cmath>

namespace platform::sdl {

float TtfTextMeasurer::LineWidth(const std::string& utf8, const TextStyle& style) {
  int size = static_cast<int>(std::lround(style.fontSize));
  float width = 0;
  for (const FontRun& run : fonts_->SplitRuns(utf8, size)) {
    TTF_Font* font = fonts_->Get(run.family, style.bold, style.italic, size);
    int w = 0, h = 0;
    if (font && TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) width += static_cast<float>(w);
  }
  return width;
}

// Takes the taller of the two fonts whatever the text, so mixed lines fit. With neither font, size
// 20 gives 24.
float TtfTextMeasurer::LineHeight(const TextStyle& style) {
  int size = static_cast<int>(std::lround(style.fontSize));
  TTF_Font* latin = fonts_->Get(FontFamily::Latin, style.bold, false, size);
  TTF_Font* arabic = fonts_->Get(FontFamily::Arabic, style.bold, false, size);
  int h = 0;
  if (latin) h = std::max(h, TTF_FontLineSkip(latin));
  if (arabic) h = std::max(h, TTF_FontLineSkip(arabic));
  return h > 0 ? static_cast<float>(h) : style.fontSize * 1.2f;
}

}  // namespace platform::sdl
