/*
 * Pins the output of the right-to-left text fixer: joined letter forms in visual order, so that
 * plain left-to-right drawing shows them correctly, with digits, brackets and rich text tags
 * handled. Inputs are UTF-8 in reading order, and expected texts are code points converted to
 * UTF-8 for the comparison. The fixer is used through static members, so its Persian switch and
 * its buffer are shared by all the tests in the process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RtlShaper.h"
#include "text/RtlTextFixer.h"

namespace {
std::string Utf8(std::u32string_view s) { return platform::ToUtf8(s); }

// The expected text is UTF-32, so each shaped letter can be written and checked as one code point.
struct Case {
  const char* what;
  std::string input;
  std::u32string expected;  // in visual order, left to right
};
}  // namespace

// An absent text and an empty one must stay distinct: nullopt comes back as nullopt, not as an
// empty string.
TEST(RtlTextFixer, EmptyAndAbsentTextsComeBackAsTheyAre) {
  EXPECT_EQ(RtlTextFixer::GetFixedText(std::string()), "");
  EXPECT_EQ(RtlTextFixer::GetFixedText(std::optional<std::string>()), std::nullopt);
  EXPECT_EQ(RtlTextFixer::GetFixedText(std::optional<std::string>("")), std::optional<std::string>(""));
}

TEST(RtlTextFixer, ShapesJoinsAndOrdersForLeftToRightDrawing) {
  // Traced for the four-letter word used throughout: kaf, teh, alef, beh become initial FEDB,
  // medial FE98, final FE8E and isolated FE8F, since alef does not join to the letter after it.
  // Reversed for drawing, the result starts with FE8F and ends with FEDB.
  const std::vector<Case> cases = {
      {"digits become Extended Arabic-Indic", "123", U"\u06F1\u06F2\u06F3"},
      {"letters take their joining forms, right to left", "كتاب", U"\uFE8F\uFE8E\uFE98\uFEDB"},
      {"Yeh is written as Farsi Yeh (medial)", "بيت", U"\uFE96\uFBFF\uFE91"},
      {"Yeh is written as Farsi Yeh (isolated)", "ي", U"\uFBFC"},
      {"lam-alef becomes one ligature", "لا", U"\uFEFB"},
      {"a joined lam-alef leaves no gap", "سلام", U"\uFEE1\uFEFC\uFEB3"},
      {"harakat stay combining marks after their letters", "مَدْرَسَة",
       U"\uFE94\uFEB3\u064E\uFEAD\u064E\uFEAA\u0652\uFEE3\u064E"},
      {"a number inside Arabic reads left to right", "كتاب 12", U"\u06F1\u06F2 \uFE8F\uFE8E\uFE98\uFEDB"},
      {"brackets are mirrored in right-to-left text", "(كتاب)", U"(\uFE8F\uFE8E\uFE98\uFEDB)"},
      {"English first keeps the line left to right", "book كتاب", U"book \uFE8F\uFE8E\uFE98\uFEDB"},
      {"Arabic first puts the English word on the left", "كتاب book", U"book \uFE8F\uFE8E\uFE98\uFEDB"},
      {"each line is ordered on its own, lines stay in order", "Word\nكتاب\n",
       U"Word\n\uFE8F\uFE8E\uFE98\uFEDB\n"},
      {"ill-formed UTF-8 becomes U+FFFD", "\xFF" "لا", U"\uFEFB\uFFFD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RtlTextFixer::GetFixedText(c.input), Utf8(c.expected)) << c.what;
}

TEST(RtlTextFixer, RichTextTagsStayIntactAroundWhatTheyEnclose) {
  // Tags move with the letters they enclose. In the second case bold covers the first two letters,
  // which are drawn on the right, so the pair ends up there with its opening tag still first, and
  // teh keeps its medial form although a tag separates it from alef.
  const std::vector<Case> cases = {
      {"a pair around an Arabic word", "<b>كتاب</b>", U"<b>\uFE8F\uFE8E\uFE98\uFEDB</b>"},
      {"letters join across a tag", "<b>كت</b>اب", U"\uFE8F\uFE8E<b>\uFE98\uFEDB</b>"},
      {"a coloured Arabic word before English", "<color=#E76F51>كتاب</color> book",
       U"book <color=#E76F51>\uFE8F\uFE8E\uFE98\uFEDB</color>"},
      {"nested tags", "<size=50><i>لا</i></size>", U"<size=50><i>\uFEFB</i></size>"},
      {"a bold English heading and an Arabic one", "<b>Choose</b> اختر",
       U"<b>Choose</b> \uFEAE\uFE98\uFEA7\uFE8D"},
      {"a closing tag that closes nothing is text (and its letter sets the direction)", "</b>لا", U"</b>\uFEFB"},
      {"only tags", "<b></b>", U"<b></b>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RtlTextFixer::GetFixedText(c.input), Utf8(c.expected)) << c.what;
}

TEST(RtlTextFixer, WithoutPersianConventionsYehStaysAndDigitsAreArabicIndic) {
  RtlTextFixer::farsi = false;
  std::string fixed = RtlTextFixer::GetFixedText("بيت 123");
  // The switch is static, so it is put back straight after the call, or later tests would run
  // without the Persian conventions.
  RtlTextFixer::farsi = true;
  // The digits come from U+0661 on instead of U+06F1 on, and the medial Yeh is FEF4 instead of
  // FBFF.
  EXPECT_EQ(fixed, Utf8(U"\u0661\u0662\u0663 \uFE96\uFEF4\uFE91"));
}

TEST(RtlTextFixer, ALongTextIsFixedWholeAndTheBufferKeepsItsRoom) {
  EXPECT_GE(RtlTextFixer::finalText.capacity(), 2048u);
  std::string text;
  std::u32string expected;
  for (int i = 0; i < 1000; ++i) {
    text += "كتاب ";
    expected += U" \uFE8F\uFE8E\uFE98\uFEDB";  // the last word's trailing space ends up leftmost
  }
  EXPECT_EQ(RtlTextFixer::GetFixedText(text), Utf8(expected));
  // The buffer counts code points, not UTF-8 bytes: four letters and a space, 1000 times.
  EXPECT_EQ(RtlTextFixer::finalText.size(), 5000u);
  const std::size_t grown = RtlTextFixer::finalText.capacity();
  // The exact figure also needs that no earlier text in the process has grown the buffer further.
  EXPECT_EQ(grown, 8192u);  // 2048 doubled twice
  // A short text after a long one must show no leftover characters and must not give the room
  // back.
  EXPECT_EQ(RtlTextFixer::GetFixedText("لا"), Utf8(U"\uFEFB"));
  EXPECT_EQ(RtlTextFixer::finalText.capacity(), grown);
}
