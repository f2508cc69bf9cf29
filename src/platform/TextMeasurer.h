#pragma once
// Text measurement goes through this one interface: the device backend measures with the real
// fonts; unit tests use the fixed-width measurer so their numbers do not depend on fonts.
#include <string>

namespace platform {

struct TextStyle {
  float fontSize = 40;
  bool bold = false;
  bool italic = false;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of one line of plain text (no tags) in pixels.
  virtual float LineWidth(const std::string& utf8, const TextStyle& style) = 0;
  virtual float LineHeight(const TextStyle& style) = 0;
};

// Every code point is half the font size wide; a line is 1.2 font sizes high.
class FixedWidthMeasurer : public TextMeasurer {
 public:
  float LineWidth(const std::string& utf8, const TextStyle& style) override;
  float LineHeight(const TextStyle& style) override { return style.fontSize * 1.2f; }
};

}  // namespace platform
