/*
 * Cuts question-file text into numbered lines, star-separated blocks and separator-delimited
 * pieces. One scanner does the line work for whole files and for single blocks, and takes the line
 * counter by reference so that counting can carry on from one block to the next. Splitting a line
 * into pieces is a separate step, whose result PieceOr reads by index.
 */
#include "lesson/QuestionLines.h"

namespace {
// Splits text[begin, end) into lines; `line` is the file line number at `begin` and is
// advanced past every line end.
void SplitLinesInto(const std::string& text, std::size_t begin, std::size_t end, int& line, QuestionLines& out) {
  std::string current;
  auto flush = [&] {
    if (!current.empty()) {
      out.lines.push_back(current);
      out.lineNumbers.push_back(line);
    }
    current.clear();
  };
  for (std::size_t i = begin; i < end; ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      // Must run before the counter moves, so that a line is stored with its own number:
      // "a\r\n\nb" gives a as 1 and b as 3.
      flush();
      if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
      ++line;
    } else {
      current += c;
    }
  }
  flush();
}
}  // namespace

QuestionLines SplitQuestionLines(const std::string& text) {
  QuestionLines out;
  int line = 1;
  SplitLinesInto(text, 0, text.size(), line, out);
  return out;
}

std::vector<QuestionLines> SplitQuestionBlocks(const std::string& text) {
  std::vector<QuestionLines> blocks;
  int line = 1;
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t star = text.find('*', begin);
    std::size_t end = star == std::string::npos ? text.size() : star;
    if (end > begin) {
      QuestionLines block;
      SplitLinesInto(text, begin, end, line, block);
      blocks.push_back(std::move(block));
    }
    if (star == std::string::npos) break;
    begin = star + 1;
  }
  return blocks;
}

std::vector<std::string> SplitPieces(const std::string& line, char separator) {
  std::vector<std::string> pieces;
  std::size_t begin = 0;
  while (begin <= line.size()) {
    std::size_t at = line.find(separator, begin);
    std::size_t end = at == std::string::npos ? line.size() : at;
    // Dropping empty pieces shifts the later ones down: "a,,b" split at the comma puts b at index
    // 1, not 2.
    if (end > begin) pieces.push_back(line.substr(begin, end - begin));
    if (at == std::string::npos) break;
    begin = at + 1;
  }
  return pieces;
}

const std::string& PieceOr(const std::vector<std::string>& pieces, std::size_t index) {
  // Static, so the reference returned for a missing piece stays valid; otherwise the result points
  // into `pieces` and lasts only as long as that vector.
  static const std::string empty;
  return index < pieces.size() ? pieces[index] : empty;
}
