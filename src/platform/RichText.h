#pragma once
// Rich-text tags kept in label texts: <b>, <i>, <u>, <color=#RRGGBB[AA]> or <color=name>,
// <size=N>, each closed by its </...>. Anything else that looks like a tag is plain text.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace platform {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool hasColor = false;
  Color color;
  float size = 0;  // 0: the label's own size
};

std::vector<TextRun> ParseRichText(const std::string& text);
std::string StripTags(const std::string& text);
bool ParseColorName(const std::string& value, Color& out);

}  // namespace platform
