#pragma once
// Breaks a label's rich text into the lines it is drawn in: at every "\n", and (when the label
// wraps) at spaces where the next word would pass the label's width; a word wider than the
// whole width is broken between code points. Both the label's preferred height and the
// renderer use this, so what is drawn is what the layout made room for.
#include <string>
#include <vector>

#include "platform/RichText.h"
#include "platform/TextMeasurer.h"

namespace platform {

class TextLabel;

struct TextPiece {
  std::string text;  // one style, no tags, no line break
  TextRun style;     // style.size is resolved (never 0)
  float x = 0;       // from the line's left end, in the label's units
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;
  float size = 0;  // the largest font size on the line
};

// maxWidth <= 0: no wrapping (only "\n" breaks lines).
std::vector<TextLine> BreakTextLines(const std::vector<TextRun>& runs, float labelSize, bool labelBold,
                                     float maxWidth, TextMeasurer& measurer);
// The lines of a label as laid out in its current width.
std::vector<TextLine> LabelLines(const TextLabel& label);

}  // namespace platform
