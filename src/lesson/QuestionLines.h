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

// The blocks of a file whose sections are separated by "*": empty blocks dropped, each block
// split into lines by the rule above; line numbers still count from the top of the file.
std::vector<QuestionLines> SplitQuestionBlocks(const std::string& text);

// The pieces of a line between separators, empty pieces dropped, nothing trimmed.
std::vector<std::string> SplitPieces(const std::string& line, char separator);

// The piece at `index`, or an empty text when the line has fewer pieces.
const std::string& PieceOr(const std::vector<std::string>& pieces, std::size_t index);
