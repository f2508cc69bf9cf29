#pragma once
// The line rule of question files: split at every carriage return and every line feed, drop
// the empty pieces, trim nothing. Each line keeps the number of the file line it came from
// (a CR LF pair ends one line), so that messages can point a teacher at it.
#include <string>
#include <vector>

struct QuestionLines {
  std::vector<std::string> lines;
  std::vector<int> lineNumbers;  // 1-based, in the file
};

QuestionLines SplitQuestionLines(const std::string& text);
