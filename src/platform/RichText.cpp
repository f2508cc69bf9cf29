/*
 * Splits label text into runs of uniform style, using a stack in which each opening tag pushes a
 * modified copy of the current style. Text gathers in a buffer that is emitted whenever a
 * recognised tag is met, and once more at the end. A tag that can't be understood stays in the
 * text character by character.
 */
#include "platform/RichText.h"

#include <cstdlib>
#include <map>

namespace platform {
namespace {

bool HexByte(const std::string& s, std::size_t at, float& out) {
  if (at + 2 > s.size()) return false;
  char* end = nullptr;
  std::string part = s.substr(at, 2);
  long v = std::strtol(part.c_str(), &end, 16);
  if (end != part.c_str() + 2) return false;
  // Maps 0 to 255 onto 0 to 1, so "80" is 128 / 255, about 0.502.
  out = static_cast<float>(v) / 255.0f;
  return true;
}

struct Style {
  bool bold = false, italic = false, underline = false, hasColor = false;
  Color color;
  float size = 0;
};

// Reads a tag at text[i] == '<'. Returns its length and applies it, or 0 when it is not a tag.
std::size_t ApplyTag(const std::string& text, std::size_t i, std::vector<Style>& stack) {
  std::size_t close = text.find('>', i);
  if (close == std::string::npos) return 0;
  std::string tag = text.substr(i + 1, close - i - 1);
  std::size_t len = close - i + 1;
  // Starting from the current style makes nested tags add up: text inside <b><i> is both bold and
  // italic.
  Style top = stack.back();
  if (tag == "b") top.bold = true;
  else if (tag == "i") top.italic = true;
  else if (tag == "u") top.underline = true;
  else if (tag.rfind("color=", 0) == 0) {
    Color c;
    if (!ParseColorName(tag.substr(6), c)) return 0;
    top.hasColor = true;
    top.color = c;
  } else if (tag.rfind("size=", 0) == 0) {
    char* end = nullptr;
    std::string v = tag.substr(5);
    float sz = std::strtof(v.c_str(), &end);
    // The whole value must be a positive number. "12px" or "0" makes the tag plain text.
    if (v.empty() || end != v.c_str() + v.size() || sz <= 0) return 0;
    top.size = sz;
  } else if (tag == "/b" || tag == "/i" || tag == "/u" || tag == "/color" || tag == "/size") {
    // The base style always remains, so a stray closing tag vanishes from the text without
    // changing the style.
    if (stack.size() > 1) stack.pop_back();
    return len;
  } else {
    return 0;
  }
  stack.push_back(top);
  return len;
}

}  // namespace

bool ParseColorName(const std::string& value, Color& out) {
  static const std::map<std::string, Color> names = {
      {"red", {1, 0, 0, 1}},   {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},
      {"black", {0, 0, 0, 1}}, {"white", {1, 1, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}}};
  if (auto it = names.find(value); it != names.end()) {
    out = it->second;
    return true;
  }
  std::string v = value;
  // Quotes are removed only after the name lookup, so they work around hex values but not around
  // names.
  if (!v.empty() && v[0] == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  // Seven characters are #RRGGBB and nine add the alpha. The output is written only once all parts
  // have parsed.
  if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return false;
  Color c;
  if (!HexByte(v, 1, c.r) || !HexByte(v, 3, c.g) || !HexByte(v, 5, c.b)) return false;
  if (v.size() == 9 && !HexByte(v, 7, c.a)) return false;
  out = c;
  return true;
}

std::vector<TextRun> ParseRichText(const std::string& text) {
  std::vector<TextRun> runs;
  std::vector<Style> stack{Style{}};
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    const Style& s = stack.back();
    runs.push_back({current, s.bold, s.italic, s.underline, s.hasColor, s.color, s.size});
    current.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      // The tag is tried on a copy because the pending text must be flushed under the old style
      // first. For "a<b>c" this emits a plain "a" before bold takes effect for "c".
      std::vector<Style> probe = stack;
      std::size_t len = ApplyTag(text, i, probe);
      if (len > 0) {
        flush();
        stack = std::move(probe);
        i += len;
        continue;
      }
    }
    // Also reached by a '<' that starts no valid tag, so "1 < 2" keeps its sign.
    current += text[i++];
  }
  flush();
  return runs;
}

std::string StripTags(const std::string& text) {
  std::string out;
  for (const TextRun& r : ParseRichText(text)) out += r.text;
  return out;
}

}  // namespace platform
