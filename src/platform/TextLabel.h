#pragma once
// A text label: rich text (see RichText.h), font size, colour, alignment and wrapping.
#include <string>

#include "platform/Graphic.h"
#include "platform/TextMeasurer.h"

namespace platform {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class TextLabel : public Graphic {
 public:
  TextLabel() { catchesPointer = false; }
  std::string text;
  float fontSize = 40;
  bool bold = false;
  TextAlign align = TextAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  bool richText = true;

  void SetText(std::string t);
  const std::string& Text() const { return text; }
  // The width the text needs on one line, tags not counted.
  float PreferredWidth() const;
  float PreferredHeight() const;  // for the current width, wrapping if enabled
};

}  // namespace platform
