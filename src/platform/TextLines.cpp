/*
 * Splits text into lines of styled pieces. BreakTextLines cuts each run into words, spaces and
 * line breaks and feeds them in order to a LineBuilder, which holds one open line and moves it to
 * the finished list at each break. The open line's width is kept equal to the sum of its pieces,
 * and the fit test depends on that. LabelLines supplies the runs, width and measurer from a label.
 */
#include "platform/TextLines.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/TextLabel.h"
#include "platform/World.h"

namespace platform {
namespace {

// Skips UTF-8 continuation bytes (10xxxxxx), so in "é" (C3 A9) index 0 leads to 2. Called with i
// at the end it returns size + 1, which is what ends the cutting loop in Word.
std::size_t NextCodePoint(const std::string& s, std::size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}

bool SameStyle(const TextRun& a, const TextRun& b) {
  return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.hasColor == b.hasColor &&
         (!a.hasColor || a.color == b.color) && a.size == b.size;
}

// Fills lines word by word; a piece grows while the style stays the same, and its width is
// always measured as a whole so that kerning inside it counts.
class LineBuilder {
 public:
  LineBuilder(float labelSize, bool labelBold, float maxWidth, TextMeasurer& m)
      : maxWidth_(maxWidth), measurer_(m), minHeight_(m.LineHeight({labelSize, labelBold, false})) {}

  // Places a word on the open line, else on a new one, else cuts it. With 20 pixels per character
  // and a width of 100, "abcdefg" becomes "abcde" (100) and "fg".
  void Word(const TextRun& style, std::string word) {
    if (Fits(style, word)) return Append(style, word);
    // A line holding nothing but spaces is not wrapped, as that would leave an empty line above
    // the word.
    if (HasContent()) Wrap();
    while (!word.empty()) {
      if (Fits(style, word)) return Append(style, word);
      std::size_t cut = NextCodePoint(word, 0);  // at least one code point per line
      for (std::size_t next = NextCodePoint(word, cut); next <= word.size() && Fits(style, word.substr(0, next));
           next = NextCodePoint(word, next))
        cut = next;
      Append(style, word.substr(0, cut));
      word.erase(0, cut);
      if (!word.empty()) Wrap();
    }
  }
  void Spaces(const TextRun& style, const std::string& spaces) {
    // Spaces at the start of the text or after a line break are kept as indentation.
    if (wrapped_ && line_.pieces.empty()) return;  // no leading spaces on a wrapped line
    Append(style, spaces);
  }
  void HardBreak() {
    EndLine();
    wrapped_ = false;
  }
  std::vector<TextLine> Finish() {
    // The open line is closed even when empty, so empty text still gives one line.
    EndLine();
    return std::move(lines_);
  }

 private:
  float Measure(const TextRun& s, const std::string& t) const {
    return measurer_.LineWidth(t, {s.size, s.bold, s.italic});
  }
  bool SameAsLast(const TextRun& style) const { return !line_.pieces.empty() && SameStyle(line_.pieces.back().style, style); }
  bool Fits(const TextRun& style, const std::string& text) const {
    if (maxWidth_ <= 0) return true;
    // Growing the last piece replaces its old width with that of the joined text.
    float w = SameAsLast(style) ? line_.width - line_.pieces.back().width + Measure(style, line_.pieces.back().text + text)
                                : line_.width + Measure(style, text);
    // The small margin absorbs float rounding, so text exactly as wide as the label stays on its
    // line.
    return w <= maxWidth_ + 0.01f;
  }
  bool HasContent() const {
    for (const TextPiece& p : line_.pieces)
      if (p.text.find_first_not_of(' ') != std::string::npos) return true;
    return false;
  }
  void Append(const TextRun& style, const std::string& text) {
    // The line's width so far is where the new piece starts.
    if (!SameAsLast(style)) line_.pieces.push_back({std::string{}, style, line_.width, 0});
    SetPieceText(line_.pieces.back(), line_.pieces.back().text + text);
  }
  void SetPieceText(TextPiece& p, std::string text) {
    line_.width -= p.width;
    p.text = std::move(text);
    p.width = Measure(p.style, p.text);
    line_.width += p.width;
  }
  // Drops trailing spaces before ending the line, going back through pieces made up of spaces
  // alone, so they do not count towards its width.
  void Wrap() {
    while (!line_.pieces.empty()) {
      TextPiece& last = line_.pieces.back();
      std::size_t end = last.text.find_last_not_of(' ');
      if (end != std::string::npos) {
        SetPieceText(last, last.text.substr(0, end + 1));
        break;
      }
      line_.width -= last.width;
      line_.pieces.pop_back();
    }
    EndLine();
    wrapped_ = true;
  }
  void EndLine() {
    // An empty line gets the height of the label's own font.
    line_.height = minHeight_;
    for (const TextPiece& p : line_.pieces) {
      line_.height = std::max(line_.height, measurer_.LineHeight({p.style.size, p.style.bold, false}));
      line_.size = std::max(line_.size, p.style.size);
    }
    lines_.push_back(std::move(line_));
    line_ = TextLine{};
  }

  float maxWidth_;
  TextMeasurer& measurer_;
  float minHeight_;
  bool wrapped_ = false;
  TextLine line_;
  std::vector<TextLine> lines_;
};

}  // namespace

std::vector<TextLine> BreakTextLines(const std::vector<TextRun>& runs, float labelSize, bool labelBold, float maxWidth,
                                     TextMeasurer& measurer) {
  LineBuilder builder(labelSize, labelBold, maxWidth, measurer);
  for (TextRun style : runs) {
    const std::string text = std::move(style.text);
    style.text.clear();
    // Sizes are resolved before runs are compared, so a run without a size joins one that names
    // the label's size.
    if (style.size <= 0) style.size = labelSize;
    style.bold = style.bold || labelBold;
    std::size_t i = 0;
    while (i < text.size()) {
      // A '\r' matches no branch and is skipped, so "\r\n" makes a single break.
      char c = text[i];
      std::size_t j = i + 1;
      if (c == '\n') {
        builder.HardBreak();
      } else if (c == ' ') {
        while (j < text.size() && text[j] == ' ') ++j;
        builder.Spaces(style, text.substr(i, j - i));
      } else if (c != '\r') {
        while (j < text.size() && text[j] != ' ' && text[j] != '\n' && text[j] != '\r') ++j;
        builder.Word(style, text.substr(i, j - i));
      }
      i = j;
    }
  }
  return builder.Finish();
}

std::vector<TextLine> LabelLines(const TextLabel& label) {
  std::vector<TextRun> runs;
  if (label.richText) runs = ParseRichText(label.text);
  else runs.emplace_back().text = label.text;
  float maxWidth = label.wrap ? label.GetNode().Width() : 0;
  return BreakTextLines(runs, label.fontSize, label.bold, maxWidth, label.GetWorld().Measurer());
}

}  // namespace platform
