/*
 * Checks how showing and hiding the example panel changes the height of the list area, and that
 * the panel's setters reach its labels and clip. The panel is opened by tapping rows through
 * pointer events, so the list, the panel and the underline are covered together.
 */
#include <gtest/gtest.h>

#include "VocabularyScreenFixture.h"

using namespace vocabulary_test;

// Guide G = 1000, room E = 300; the list area starts 1500 high.
TEST(ExampleSentencePanel, TheListAreaMakesRoomForThePanelAndStaysStableOverTaps) {
  const std::string file = Bytes(ThreeWords());
  VocabularyScreen s(&file);
  Node* area = s.tw.Find("Screen/ListArea");
  s.TapRow(0);  // hiding a hidden panel does nothing; showing it takes E off
  EXPECT_FLOAT_EQ(area->Height(), 1500 - 300);
  // With the panel already open the height is worked out from the guide, giving 500 each time.
  // Taking the room off again would give 1200 - 300 = 900, then 600, and row 2 is tapped twice to
  // rule that out.
  for (std::size_t k : {1u, 2u, 2u}) {
    s.TapRow(k);
    EXPECT_FLOAT_EQ(area->Height(), 1000 - 200 - 300) << "tap on row " << k;
  }
  EXPECT_EQ(s.Underline()->SiblingIndex(), s.RowNode(2)->SiblingIndex() + 1);
  EXPECT_EQ(s.Text("Screen/Panel/English"), "The dog runs.");
  // Hiding gives the room back: 500 + 300 = 800, not the 1500 the design began with.
  s.tw.Find("Screen/Panel")->SetActive(false);
  EXPECT_FLOAT_EQ(area->Height(), 1000 - 200);
}

TEST(ExampleSentencePanel, AListAreaNeverGoesBelowZero) {
  const std::string file = Bytes(ThreeWords());
  VocabularyScreen s(&file);
  s.tw.Find("Screen/ListArea")->SetHeight(100);
  // 100 - 300 would be -200, so the height has to stop at 0.
  s.TapRow(0);
  EXPECT_FLOAT_EQ(s.tw.Find("Screen/ListArea")->Height(), 0);
}

TEST(ExampleSentencePanel, TheSettersFillThePanel) {
  // The setters need no words, so the list is empty and the panel stays hidden.
  const std::string file = Bytes({});
  VocabularyScreen s(&file);
  ExampleSentenceManager* panel = s.Panel();
  panel->SetEngExampleText("A red apple.");
  panel->SetArExampleText("تفاحة حمراء.");
  EXPECT_EQ(s.Text("Screen/Panel/English"), "A red apple.");
  EXPECT_EQ(s.Text("Screen/Panel/Arabic"), "تفاحة حمراء.");  // fixed only when the panel shows
  auto clip = std::make_shared<platform::Clip>();
  panel->SetExampleClip(clip);
  EXPECT_EQ(panel->exampleClip, clip);
}
