/*
 * Opens the vocabulary screen on word list bytes and checks what the user would see or hear. Most
 * tests hand the bytes to a VocabularyScreen and then read its rows, heights, panel, scroll bar,
 * sound log and error log. The start-up has to finish before the rows exist, and list heights of 0
 * and 40 tell an unfinished start-up from one that ended without words. Taps then go through the
 * row nodes, so each later check depends on the taps before it in the same test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "VocabularyScreenFixture.h"
#include "platform/NodePath.h"
#include "text/RtlTextFixer.h"

using namespace vocabulary_test;
using platform::Log;

// The list is 370 high with three rows and 40 with none, which fits 40 plus 110 a row. The content
// adds 30 and the list height plus 100 to its initial 60, so 370 gives 60 + 30 + 470 = 560.
TEST(VocabularyScreen, ThreeWordsBuildThreeRowsAndGrowTheContent) {
  const std::string file = Bytes(ThreeWords());
  VocabularyScreen s(&file);
  ASSERT_EQ(s.List()->ChildCount(), 3u);
  EXPECT_FLOAT_EQ(s.List()->Height(), 370);
  EXPECT_FLOAT_EQ(s.Content()->Height(), 60 + 30 + 470);
  EXPECT_EQ(s.Manager()->wordList, ThreeWords());
  const char* english[] = {"apple", "cat", "dog"};
  const char* arabic[] = {"تفاحة", "قطة", "كلب"};
  for (std::size_t k = 0; k < 3; ++k) {
    std::string row = std::string(kListPath) + "/Row[" + std::to_string(k) + "]";
    EXPECT_EQ(s.Text(row + "/English"), english[k]);
    // Filled while the row was inactive, fixed once when it became active.
    EXPECT_EQ(s.Text(row + "/Arabic"), RtlTextFixer::GetFixedText(arabic[k]));
    EXPECT_TRUE(s.RowNode(k)->ActiveSelf());
  }
  EXPECT_TRUE(s.Errors().empty());
}

TEST(VocabularyScreen, WithoutAWordListFileTheListIsFortyHigh) {
  const std::string empty = Bytes({});
  // A null pointer passes no bytes at all, while Bytes({}) is a stream holding no words. Both must
  // run the start-up to its end, hence 40 and not 0.
  for (const std::string* file : {static_cast<const std::string*>(nullptr), &empty}) {
    VocabularyScreen s(file);
    EXPECT_EQ(s.List()->ChildCount(), 0u);
    EXPECT_FLOAT_EQ(s.List()->Height(), 40);
    EXPECT_FLOAT_EQ(s.Content()->Height(), 60 + 30 + 140);
    EXPECT_TRUE(s.Errors().empty());
  }
}

TEST(VocabularyScreen, TheLessonStoreSlotServesWhenTheDesignNamesNoFile) {
  const std::string file = Bytes(ThreeWords());
  // The second argument is design text put before the list and the third turns off naming the file
  // in the design.
  VocabularyScreen s(&file, "", false);
  EXPECT_EQ(s.List()->ChildCount(), 3u);
  EXPECT_FLOAT_EQ(s.List()->Height(), 370);
}

TEST(VocabularyScreen, TheRowsWaitForTheSoundArchive) {
  testing_support::TestWorld tw;
  tw.WriteFile("lessons/one/words.bytes", Bytes(ThreeWords()));
  ASSERT_TRUE(tw.OpenScene("Menu", kMenu));  // words.zip does not exist yet, nor ever will
  ASSERT_TRUE(tw.OpenScene("Vocabulary", ScreenDesign("", "lessons/one/words"), true));
  // Thirty frames give the start-up ample chance to run. A height of 0, and not the 40 of an empty
  // list, shows that it is still held up before the sizing step.
  tw.world().RunFrames(30);
  EXPECT_EQ(tw.Find(kListPath)->ChildCount(), 0u);
  EXPECT_FLOAT_EQ(tw.Find(kListPath)->Height(), 0);
  EXPECT_FLOAT_EQ(tw.Find("Screen/Scroll/Viewport/Content")->Height(), 60);
}

TEST(VocabularyScreen, AnUnreadableWordListEndsTheStartUpLoggedAndTheScreenGoesOn) {
  std::string file = Bytes(ThreeWords());
  file.resize(file.size() / 2);  // truncated
  VocabularyScreen s(&file);
  std::vector<std::string> errors = s.Errors();
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 is a starts-with test. The offset is left out because it depends on the
  // bytes where the cut falls.
  EXPECT_EQ(errors[0].rfind(std::string("Error in routine on ") + kListPath + ": NRBF read error at offset ", 0), 0u)
      << errors[0];
  EXPECT_EQ(s.List()->ChildCount(), 0u);
  EXPECT_FLOAT_EQ(s.List()->Height(), 0);
  EXPECT_FLOAT_EQ(s.Content()->Height(), 60);
  // The failed routine must be gone and not retried, otherwise later frames could log the error
  // again.
  EXPECT_EQ(s.Manager()->RunningRoutineCount(), 0);
  s.tw.world().RunFrames(5);  // the app goes on, and nothing more is logged
  EXPECT_EQ(s.Errors().size(), 1u);
  EXPECT_NE(s.Manager(), nullptr);
}

TEST(VocabularyScreen, AFileHoldingSomethingElseThanAListShowsNoRows) {
  std::ifstream in(std::filesystem::path(WG_NRBF_FIXTURE_DIR) / "dev-bare-array.nrbf", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty());
  VocabularyScreen s(&file);
  EXPECT_EQ(s.List()->ChildCount(), 0u);
  // Unlike a truncated file, a readable stream of another kind lets the start-up finish, so the
  // list gets the height for no rows.
  EXPECT_FLOAT_EQ(s.List()->Height(), 40);
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{"The word list file lessons/one/words does not hold a list of words"}));
}

TEST(VocabularyScreen, ATapPlaysTheWordFillsThePanelAndUnderlinesTheRow) {
  const std::string file = Bytes(ThreeWords());
  VocabularyScreen s(&file);
  s.TapRow(0);
  EXPECT_EQ(s.tw.SoundLog(), (std::vector<std::string>{"play Words apple"}));
  EXPECT_TRUE(s.tw.Find("Screen/Panel")->ActiveSelf());
  EXPECT_EQ(s.Text("Screen/Panel/English"), "I eat an apple.");
  EXPECT_EQ(s.Text("Screen/Panel/Arabic"), RtlTextFixer::GetFixedText("آكل تفاحة."));
  Node* picture = s.tw.Find("Screen/Panel/Picture");
  EXPECT_TRUE(picture->ActiveSelf());
  ASSERT_NE(picture->GetComponent<platform::Image>()->picture, nullptr);
  EXPECT_EQ(picture->GetComponent<platform::Image>()->picture->name, "apple");
  ASSERT_NE(s.Panel()->exampleClip, nullptr);
  EXPECT_EQ(s.Panel()->exampleClip->name, "apple_example");
  Node* line = s.Underline();
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(line->Parent(), s.List());
  // The underline is a sibling of the rows, placed directly behind the tapped one, so it takes up
  // a child index within the list.
  EXPECT_EQ(line->SiblingIndex(), s.RowNode(0)->SiblingIndex() + 1);

  s.tw.Tap("Screen/Panel/Play");
  EXPECT_EQ(s.tw.SoundLog(), (std::vector<std::string>{"play Words apple", "play Words apple_example"}));
}

TEST(VocabularyScreen, ClipAndPictureFallbacks) {
  const std::string file = Bytes(ThreeWords());
  VocabularyScreen s(&file);
  // A picture called "" in the catalogue: a word whose picture name is empty must not find it.
  auto nameless = std::make_shared<platform::Picture>();
  // Placed at the front, it comes ahead of the fixture's own pictures in the list.
  s.store->spritesList->insert(s.store->spritesList->begin(), nameless);

  s.TapRow(1);  // cat: no example clip name, so the word's clip serves; empty picture name
  EXPECT_EQ(s.tw.SoundLog(), (std::vector<std::string>{"play Words cat"}));
  ASSERT_NE(s.Panel()->exampleClip, nullptr);
  EXPECT_EQ(s.Panel()->exampleClip->name, "cat");
  EXPECT_FALSE(s.tw.Find("Screen/Panel/Picture")->ActiveSelf());

  s.TapRow(0);  // a word with a picture shows the picture node again
  EXPECT_TRUE(s.tw.Find("Screen/Panel/Picture")->ActiveSelf());

  s.tw.world().Frame();
  s.tw.Tap(platform::PathOf(*s.RowNode(2)));  // dog: names the archive and the catalogue lack
  // The two entries are the earlier taps on cat and apple, so dog added none.
  EXPECT_EQ(s.tw.SoundLog().size(), 2u);      // nothing more played
  EXPECT_EQ(s.Panel()->exampleClip, nullptr);  // no fallback to the word's clip for a name not found
  EXPECT_FALSE(s.tw.Find("Screen/Panel/Picture")->ActiveSelf());
  s.tw.Tap("Screen/Panel/Play");  // no clip: nothing is heard
  EXPECT_EQ(s.tw.SoundLog().size(), 2u);
}

TEST(VocabularyScreen, AWordWithEveryFieldAbsentMakesAnEmptyRowThatPlaysNothing) {
  const std::string file = Bytes({Word{}});
  VocabularyScreen s(&file);
  ASSERT_EQ(s.List()->ChildCount(), 1u);
  // A single row is addressed as Row without an index, whereas several rows need Row[k].
  EXPECT_EQ(s.Text(std::string(kListPath) + "/Row/English"), "");
  s.TapRow(0);
  EXPECT_TRUE(s.tw.SoundLog().empty());
  EXPECT_EQ(s.Text("Screen/Panel/English"), "");
  EXPECT_EQ(s.Panel()->exampleClip, nullptr);
  EXPECT_FALSE(s.tw.Find("Screen/Panel/Picture")->ActiveSelf());
}

// The scroll bar goes to 1 - (height above the row, its own share included) / content height.
TEST(VocabularyScreen, ATapScrollsTowardTheRow) {
  const std::string file = Bytes(ThreeWords());
  struct Case {
    const char* before;
    std::size_t row;
    float above;
  };
  // The three rows share the list height evenly, 370 / 3 each, and the tapped row counts itself. A
  // plain node of 50 counts as 100, but a node with a VerticalLayout counts with its own 70. Row 1
  // behind Plain thus gives 100 + 246.67 = 346.67.
  const Case cases[] = {
      {"", 0, 370.0f / 3},
      {"", 2, 370.0f},
      {R"({ "name": "Plain", "rect": { "size": [0, 50] } })", 0, 100 + 370.0f / 3},
      {R"({ "name": "Plain", "rect": { "size": [0, 50] } })", 1, 100 + 2 * 370.0f / 3},
      {R"({ "name": "Box", "rect": { "size": [0, 70] }, "components": [ { "type": "VerticalLayout" } ] })", 1,
       70 + 2 * 370.0f / 3},
  };
  for (const Case& c : cases) {
    VocabularyScreen s(&file, c.before);
    // Read before the tap, so the expected bar value rests on the height the screen had when the
    // row was chosen.
    const float content = s.Content()->Height();
    platform::NodeHandle section = s.List()->Parent()->Handle();
    EXPECT_FLOAT_EQ(s.Manager()->GetPreviousElementsHeight(section, s.RowNode(c.row)->Handle()), c.above);
    s.TapRow(c.row);
    EXPECT_NEAR(s.Bar()->Value(), 1 - c.above / content, 1e-4) << c.before << " row " << c.row;
  }
}

TEST(VocabularyScreen, TheScrollBarValueIsClampedToZeroAndOne) {
  const std::string file = Bytes(ThreeWords());
  VocabularyScreen s(&file);
  // A bar of its own, so that the scroll view does not move it back to where the content is.
  auto* bar = s.tw.world().CreateNode("LooseBar")->AddComponent<platform::ScrollBar>();
  // The manager works through this reference, so replacing it redirects the calculation to the
  // loose bar.
  s.Manager()->scrollbar = platform::Ref<platform::ScrollBar>(bar);
  platform::NodeHandle section = s.List()->Parent()->Handle();
  platform::NodeHandle row = s.RowNode(2)->Handle();
  struct Case {
    float contentHeight, listHeight, value;
  };
  // Row 2 is the last of three, so the height above it equals the whole list height. The first
  // case gives 1 - 370 / 740 = 0.5; the second gives 1 - 3.7 = -2.7, which is clamped to 0. With a
  // content height of 0 the division has no usable result, and the two last cases fix what must
  // come out instead.
  const Case cases[] = {
      {740, 370, 0.5f},  // 370 above of 740
      {100, 370, 0},     // more above the row than the whole content
      {560, 0, 1},       // nothing above the row
      {0, 370, 0},       // an empty content: whatever is above is past its end
      {0, 0, 1},
  };
  for (const Case& c : cases) {
    s.Content()->SetHeight(c.contentHeight);
    s.List()->SetHeight(c.listHeight);
    // 0.25 is none of the expected values, so a call that leaves the bar alone fails in each case.
    bar->SetValue(0.25f);
    s.Manager()->CalculateNormalizedPositionToMoveScrollBar(section, row);
    EXPECT_FLOAT_EQ(bar->Value(), c.value) << c.contentHeight << " " << c.listHeight;
  }
}

TEST(VocabularyScreen, HeightOperationsLogAnAbsentNode) {
  const std::string file = Bytes({});
  VocabularyScreen s(&file);
  s.Manager()->ChangeLayoutBoxHeight({}, 10);
  s.Manager()->AdjustContentHeight({}, 10);
  // Each of the two calls with an empty handle logs the message once and returns without throwing.
  EXPECT_EQ(Log::Count("LayoutBox component not found!"), 2u);
}
