#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/TextLabel.h"

using namespace platform;

namespace {
// With the fixed-width measurer every code point of a 20 px font is 10 px wide.
std::vector<std::string> Lines(const std::string& rich, float maxWidth) {
  FixedWidthMeasurer m;
  std::vector<std::string> out;
  for (const TextLine& line : BreakTextLines(ParseRichText(rich), 20, false, maxWidth, m)) {
    std::string text;
    for (const TextPiece& p : line.pieces) text += p.text;
    out.push_back(text);
  }
  return out;
}
using V = std::vector<std::string>;
}  // namespace

TEST(TextLines, BreaksAtNewLinesAndWrapsAtSpaces) {
  struct Case {
    const char* text;
    float width;
    V lines;
  } cases[] = {
      {"one two three", 0, V{"one two three"}},
      {"one two three", 130, V{"one two three"}},
      {"one two three", 80, V{"one two", "three"}},
      {"one two three", 50, V{"one", "two", "three"}},
      {"one   two", 40, V{"one", "two"}},  // spaces at a wrap are dropped
      {"a\nb\n\nc", 0, V{"a", "b", "", "c"}},
      {"abcdefghij", 40, V{"abcd", "efgh", "ij"}},  // a word wider than the line is broken
      {"<b>bold</b> plain", 60, V{"bold", "plain"}},
      {"", 100, V{""}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " in " << c.width;
}

TEST(TextLines, PlacesPiecesByStyleWithTheirMeasuredWidths) {
  FixedWidthMeasurer m;
  auto lines = BreakTextLines(ParseRichText("ab<size=40>cd</size>"), 20, true, 0, m);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].pieces.size(), 2u);
  EXPECT_FLOAT_EQ(lines[0].pieces[1].x, 20);
  EXPECT_FLOAT_EQ(lines[0].pieces[1].width, 40);
  EXPECT_TRUE(lines[0].pieces[1].style.bold);  // the label's bold applies to every run
  EXPECT_FLOAT_EQ(lines[0].width, 60);
  EXPECT_FLOAT_EQ(lines[0].height, 48);  // the tallest run's line
}

TEST(TextLines, GiveTheLabelItsPreferredHeight) {
  testing_support::TestWorld tw;
  Node* n = tw.world().CreateNode("L");
  n->Geo().sizeDelta = {90, 10};
  auto* label = n->AddComponent<TextLabel>();
  label->fontSize = 20;
  label->SetText("one two three four");  // 180 px of text in 90 px: "one two" / "three" / "four"
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 3 * 24);
  label->wrap = false;
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 24);
  label->SetText("a\nb");
  EXPECT_FLOAT_EQ(label->PreferredHeight(), 2 * 24);
}
