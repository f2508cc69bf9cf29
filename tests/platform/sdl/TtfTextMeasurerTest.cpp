/*
 * Checks how text is cut by script and how wide it comes out, using the real font files. FontSet
 * splits a line into runs of one family each, and TtfTextMeasurer gives widths that labels then
 * use. Widths are mostly compared with each other, so the tests do not depend on exact glyph
 * sizes.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/TextLabel.h"
#include "platform/sdl/TtfTextMeasurer.h"

using namespace platform;
using namespace platform::sdl;

namespace {
std::shared_ptr<FontSet> Fonts() { return std::make_shared<FontSet>(WG_FONT_DIR); }
}  // namespace

TEST(FontSet, CutsMixedTextIntoRunsByScript) {
  auto fonts = Fonts();
  ASSERT_TRUE(fonts->Ok()) << fonts->Error();
  auto runs = fonts->SplitRuns("Book كتاب 12 pen", 40);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Book ");
  EXPECT_EQ(runs[0].family, FontFamily::Latin);
  EXPECT_EQ(runs[1].text, "كتاب 12 ");  // neutral characters stay with the run they follow
  EXPECT_EQ(runs[1].family, FontFamily::Arabic);
  EXPECT_EQ(runs[2].family, FontFamily::Latin);
  // Presentation forms (what the right-to-left fixer produces) are Arabic too.
  EXPECT_EQ(fonts->SplitRuns("\xEF\xBA\x8E", 40)[0].family, FontFamily::Arabic);
}

TEST(TtfTextMeasurer, MeasuresEachRunWithItsOwnFont) {
  TtfTextMeasurer m(Fonts());
  TextStyle style{40, false, false};
  float latin = m.LineWidth("Book ", style);
  float arabic = m.LineWidth("كتاب", style);
  EXPECT_GT(latin, 40);
  EXPECT_GT(arabic, 20);
  // The mixed line should be as wide as its two runs together, with one unit allowed for rounding.
  EXPECT_NEAR(m.LineWidth("Book كتاب", style), latin + arabic, 1.0);
  EXPECT_GT(m.LineWidth("Book", {40, true, false}), m.LineWidth("Book", style));  // bold is wider
  // Doubling the size need not double each rounded glyph width exactly, hence the wider tolerance.
  EXPECT_NEAR(m.LineWidth("Book", {80, false, false}), 2 * m.LineWidth("Book", style), 4.0);
  EXPECT_GE(m.LineHeight(style), 40);
}

TEST(TtfTextMeasurer, GivesLabelsTheirPreferredWidthWithoutTags) {
  testing_support::TestWorld tw;
  tw.world().SetMeasurer(std::make_unique<TtfTextMeasurer>(Fonts()));
  auto* plain = tw.world().CreateNode("A")->AddComponent<TextLabel>();
  auto* tagged = tw.world().CreateNode("B")->AddComponent<TextLabel>();
  plain->SetText("apple");
  tagged->SetText("<color=#FF0000>apple</color>");
  EXPECT_GT(plain->PreferredWidth(), 0);
  // If the tag's characters were measured too, the second label would come out much wider.
  EXPECT_FLOAT_EQ(tagged->PreferredWidth(), plain->PreferredWidth());
}
