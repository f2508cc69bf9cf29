/*
 * Plain text is split into lines, starred blocks and pieces here, with the file's own line numbers
 * kept alongside so that later messages can point at the right place. No world is needed, as the
 * functions work on strings alone.
 */
#include <gtest/gtest.h>

#include "lesson/QuestionLines.h"

namespace {
using Lines = std::vector<std::string>;
}

TEST(QuestionLines, CrLfAndLfGiveTheSameLinesAndBlankLinesVanish) {
  QuestionLines lf = SplitQuestionLines("cat-dog\n\n  \nsun - moon \n");
  QuestionLines crlf = SplitQuestionLines("cat-dog\r\n\r\n  \r\nsun - moon \r\n");
  QuestionLines cr = SplitQuestionLines("cat-dog\r\r  \rsun - moon ");
  EXPECT_EQ(lf.lines, (Lines{"cat-dog", "  ", "sun - moon "}));  // spaces stay, a line of spaces is a line
  EXPECT_EQ(crlf.lines, lf.lines);
  EXPECT_EQ(cr.lines, lf.lines);
  EXPECT_EQ(lf.lineNumbers, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(crlf.lineNumbers, lf.lineNumbers);  // a CR LF pair ends one file line
  EXPECT_TRUE(SplitQuestionLines("\r\n\n\r").lines.empty());
}

TEST(QuestionLines, BlocksSplitAtStarsAndKeepFileLineNumbers) {
  auto blocks = SplitQuestionBlocks("a\nb\n*\n\nc\n**\n*d");
  ASSERT_EQ(blocks.size(), 4u);  // "a b", "c", the line break between "**" and "*", "d"
  EXPECT_EQ(blocks[0].lines, (Lines{"a", "b"}));
  EXPECT_EQ(blocks[1].lines, (Lines{"c"}));
  EXPECT_EQ(blocks[1].lineNumbers, (std::vector<int>{5}));
  EXPECT_TRUE(blocks[2].lines.empty());
  EXPECT_EQ(blocks[3].lines, (Lines{"d"}));
  EXPECT_EQ(blocks[3].lineNumbers, (std::vector<int>{7}));
  EXPECT_TRUE(SplitQuestionBlocks("***").empty());
  EXPECT_EQ(SplitQuestionBlocks("\n\n").size(), 1u);  // one block without lines
}

TEST(QuestionLines, PiecesDropEmptiesAndTrimNothing) {
  struct Case {
    std::string line;
    char sep;
    Lines pieces;
  } cases[] = {
      {"apple-apple-orange", '-', {"apple", "apple", "orange"}},
      {"--a--b-", '-', {"a", "b"}},
      {" >Which word is a colour?-red", '>', {" ", "Which word is a colour?-red"}},
      {"  >x", '>', {"  ", "x"}},
      {">>>", '>', {}},
      {"", '-', {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitPieces(c.line, c.sep), c.pieces) << c.line;
  Lines two{"a", "b"};
  EXPECT_EQ(PieceOr(two, 1), "b");
  // An index past the end gives an empty string, so a short line can be read without a check.
  EXPECT_EQ(PieceOr(two, 2), "");
}
