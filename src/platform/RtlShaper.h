#pragma once
// Prepares Arabic text for a renderer that lays characters out left to right and does not join
// letters: letters become their contextual presentation forms (isolated, initial, medial,
// final), lam-alef pairs become their ligatures, diacritics stay combining marks right after
// their letters, digits may be converted, and each line is put in visual order (bidi).
//
// Rich-text tags (<b>, </b>, <color=...>, ... : '<', an optional '/', a letter, then anything
// but '<' and '>' up to '>') can be kept out of the shaping: they then come back unchanged
// around the characters they enclosed, re-opened and closed again wherever the visual order
// splits what they enclosed. A closing tag that closes nothing is plain text.
//
// The output is written from the visual line's right end: `out` receives the visual text
// reversed, code point by code point (lines too: the last line comes first). Reversing `out`
// gives the text for display. `out` is appended to; when it is full its capacity doubles.
//
// One shaper keeps its working memory between calls; it is not reentrant.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct RtlShapeOptions {
  bool farsi = true;             // Yeh (U+064A) becomes Farsi Yeh (U+06CC); digits become U+06F0..U+06F9
  bool fixTags = true;           // rich-text tags pass through unshaped
  bool preserveNumbers = false;  // false: 0..9 become Arabic-Indic (or, with farsi, Extended Arabic-Indic) digits
};

class RtlShaper {
 public:
  RtlShaper();
  ~RtlShaper();
  RtlShaper(const RtlShaper&) = delete;
  RtlShaper& operator=(const RtlShaper&) = delete;

  // `input` is UTF-8 (ill-formed sequences become U+FFFD).
  void ShapeReversed(std::string_view input, const RtlShapeOptions& options, std::u32string& out);

 private:
  struct Work;
  std::unique_ptr<Work> work_;
};

// Appends one code point, doubling the capacity when the string is full (never less than 16).
void AppendDoubling(std::u32string& out, char32_t c);

// UTF-8 of a string of code points (invalid code points become U+FFFD).
std::string ToUtf8(std::u32string_view text);

}  // namespace platform
