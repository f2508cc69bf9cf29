#include "lesson/QuestionLines.h"

QuestionLines SplitQuestionLines(const std::string& text) {
  QuestionLines out;
  std::string current;
  int line = 1;
  auto flush = [&] {
    if (!current.empty()) {
      out.lines.push_back(current);
      out.lineNumbers.push_back(line);
    }
    current.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      flush();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      ++line;
    } else {
      current += c;
    }
  }
  flush();
  return out;
}
