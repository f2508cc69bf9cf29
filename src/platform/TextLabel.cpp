/*
 * Changes a label's text and measures it. The width is summed over the styled runs unwrapped,
 * while the height comes from the same line breaking that drawing uses.
 */
#include "platform/TextLabel.h"

#include "platform/RichText.h"
#include "platform/TextLines.h"
#include "platform/World.h"

namespace platform {

void TextLabel::SetText(std::string t) {
  if (t == text) return;
  text = std::move(t);
  GetWorld().MarkLayoutDirty();
}

float TextLabel::PreferredWidth() const {
  TextMeasurer& m = GetWorld().Measurer();
  float width = 0;
  for (const TextRun& run : ParseRichText(richText ? text : std::string{})) {
    // A run's size replaces the label's when above 0; bold from either side counts.
    TextStyle style{run.size > 0 ? run.size : fontSize, bold || run.bold, run.italic};
    width += m.LineWidth(run.text, style);
  }
  if (!richText) width = m.LineWidth(text, {fontSize, bold, false});
  return width;
}

float TextLabel::PreferredHeight() const {
  float height = 0;
  for (const TextLine& line : LabelLines(*this)) height += line.height;
  return height;
}

}  // namespace platform
