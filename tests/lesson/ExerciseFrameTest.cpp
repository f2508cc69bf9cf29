/*
 * These tests cover the helpers that exercise screens share: pairing lines into rows, taking lines
 * from a file, sizing boxes, removing a section and growing the scroll content. Most run on a
 * small tree in which a list sits among its siblings below a content node. Two kinds of effect are
 * kept apart: sizes change at once, while removed nodes leave only when the frame ends, so the
 * tests step a frame before they look at the names. Growth and picture look-up also need a lesson
 * store in the world.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "lesson/ExerciseFrame.h"
#include "lesson/SaveLoadLocalDB.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
using Lines = std::vector<std::string>;

// Content / Section / {Before, Heading, List, After}
struct Section {
  TestWorld tw;
  Node* content = tw.world().CreateNode("Content");
  Node* section = tw.world().CreateNode("Section", content);
  Section() {
    // The order sets the indices: the list lands at 2 with its header nodes before it, which is
    // what the removal helper counts back over.
    for (const char* name : {"Before", "Heading", "List", "After"}) tw.world().CreateNode(name, section);
  }
  // Looks up index 2 at the moment of the call, so after a removal or a reordering it would give
  // another node or none.
  NodeHandle List() { return section->Child(2)->Handle(); }
  Lines Names() {
    Lines out;
    for (Node* c : section->Children()) out.push_back(c->Name());
    return out;
  }
};

// Flattens the plan into pairs that can be compared directly, with -1 for an empty second place.
// Index 0 is a valid line, so it could not serve as that mark.
std::vector<std::pair<std::size_t, int>> Plan(const Lines& lines, bool honourSkip) {
  std::vector<std::pair<std::size_t, int>> out;  // first, second (-1: empty place)
  for (const RowPlaces& r : PlanRowsOfTwo(lines, honourSkip))
    out.push_back({r.first, r.second ? static_cast<int>(*r.second) : -1});
  return out;
}
}  // namespace

TEST(ExerciseFrame, RowsOfTwo) {
  using P = std::vector<std::pair<std::size_t, int>>;
  Lines five{"a", "b", "c", "d", "e"};
  EXPECT_EQ(Plan(five, true), (P{{0, 1}, {2, 3}, {4, -1}}));
  // With skips honoured, "a" takes a first place and the "skip" after it leaves the second place
  // empty. The next "skip" falls on a first place, so it is kept as an ordinary line and paired
  // with "b". The last one has a trailing space and does not match.
  Lines skips{"a", "skip", "skip", "b", "c", "skip "};
  EXPECT_EQ(Plan(skips, true), (P{{0, -1}, {2, 3}, {4, 5}}));  // only an exact "skip" in a second place
  EXPECT_EQ(Plan(skips, false), (P{{0, 1}, {2, 3}, {4, 5}}));
  EXPECT_TRUE(Plan({}, true).empty());
}

TEST(ExerciseFrame, RemovingASectionTakesTwoOrThreeNodesAtTheEndOfTheFrame) {
  for (int nodes : {2, 3}) {
    Section s;
    // Counting ends with the list itself: 2 takes the heading and the list, 3 takes "Before" as
    // well. "After" stays in both cases.
    RemoveSection(s.List(), nodes);
    EXPECT_EQ(s.Names().size(), 4u);  // nothing goes before the frame ends
    s.tw.world().Frame();
    EXPECT_EQ(s.Names(), nodes == 2 ? (Lines{"Before", "After"}) : (Lines{"After"}));
  }
  Section first;  // a list at index 0 has no header to take
  // The order becomes List, Before, Heading, After. Three nodes are asked for, but nothing stands
  // before the list, so the list goes alone.
  first.section->Child(2)->SetSiblingIndex(0);
  RemoveSection(first.section->Child(0)->Handle(), 3);
  first.tw.world().Frame();
  EXPECT_EQ(first.Names(), (Lines{"Before", "Heading", "After"}));
  EXPECT_TRUE(first.tw.ErrorLines().empty());
}

TEST(ExerciseFrame, TakingLinesLogsAnUnsetFileAndRemovesAnEmptyOne) {
  {  // one world at a time
    Section unset;
    // Without a file the given message is logged and the section stays, so the frame that follows
    // must not remove anything.
    EXPECT_FALSE(TakeQuestionLines(nullptr, "no file", unset.List(), 3));
    unset.tw.world().Frame();
    EXPECT_EQ(unset.Names().size(), 4u);
    EXPECT_EQ(unset.tw.ErrorLines(), (Lines{"no file"}));
  }
  {
    Section breaks;
    // A file that exists but has no lines is not an error: the section goes and the log stays
    // empty.
    auto onlyBreaks = std::make_shared<TextResource>(TextResource{"q", "\r\n\n"});
    EXPECT_FALSE(TakeQuestionLines(onlyBreaks, "no file", breaks.List(), 3));
    breaks.tw.world().Frame();
    EXPECT_EQ(breaks.Names(), (Lines{"After"}));
    EXPECT_TRUE(breaks.tw.ErrorLines().empty());
  }

  Section full;
  // The second line is three spaces. It counts as a line and comes back untrimmed.
  auto file = std::make_shared<TextResource>(TextResource{"q", "a\r\n   \r\n"});
  auto lines = TakeQuestionLines(file, "no file", full.List(), 3);
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->lines, (Lines{"a", "   "}));
}

TEST(ExerciseFrame, SizesKeepTheOtherSideAndAnAbsentBoxIsLogged) {
  Section s;
  Node* list = s.List().Get();
  list->Geo().sizeDelta = {300, 100};
  // 470 * 3 + 90 = 1500 for the height, while the width of 300 set above is kept.
  SetLayoutBoxHeight(s.List(), LayoutHeight(470, 3, 90));
  EXPECT_EQ(list->Size(), (Vec2{300, 1500}));
  SetLayoutBoxWidth(s.List(), 640);
  EXPECT_EQ(list->Size(), (Vec2{640, 1500}));
  SetLayoutBoxHeight(NodeHandle{}, 10);
  EXPECT_EQ(s.tw.ErrorLines(), (Lines{"LayoutBox component not found!"}));
  // The content is found two levels up, from list to section to content. Starting from the section
  // itself, that walk goes past the root and yields an empty handle.
  EXPECT_EQ(ScrollContentOf(s.List()), s.content->Handle());
  EXPECT_FALSE(ScrollContentOf(s.section->Handle()));
}

TEST(ExerciseFrame, TheGrowthGoesThroughTheLessonStore) {
  Section s;
  s.tw.WritePng("pics/apple.png", 2, 2);
  s.tw.WritePng("pics/Apple2.png", 2, 2);
  auto* store = s.tw.Add<SaveLoadLocalDB>(s.tw.world().CreateNode("Store"), [](SaveLoadLocalDB& db) {
    db.mainspriteName = "pics";
    db.soundBundleName = "none.zip";
  });
  s.content->Geo().sizeDelta = {500, 60};
  struct Builder : Component {};
  Builder* builder = s.section->Child(2)->AddComponent<Builder>();
  // The height changes within this call, 60 + 910 = 970, but the store's running flag stays up
  // until the next frame clears it.
  StartScrollContentGrowth(*builder, s.List(), 910);
  EXPECT_FLOAT_EQ(s.content->Height(), 970);
  EXPECT_TRUE(store->isCoroutineRunning);
  s.tw.world().Frame();
  EXPECT_FALSE(store->isCoroutineRunning);

  ASSERT_TRUE(FindCataloguePicture("apple"));
  EXPECT_EQ(FindCataloguePicture("apple")->name, "apple");
  // "Apple2" is in the folder, so this shows that neither a different case nor a matching
  // beginning is enough.
  EXPECT_FALSE(FindCataloguePicture("Apple"));
  EXPECT_FALSE(FindCataloguePicture(""));
}

TEST(ExerciseFrame, AnIncompleteLineIsReportedOnceWithItsFileLine) {
  TestWorld tw;
  auto file = std::make_shared<TextResource>(TextResource{"lessons/one/circle", ""});
  QuestionLines split = SplitQuestionLines("cat-cat-dog\r\n\r\ncat-cat\r\n");
  EXPECT_TRUE(CheckLinePieces("Circle the right one", file, split, 0, SplitPieces(split.lines[0], '-'), 3));
  EXPECT_FALSE(CheckLinePieces("Circle the right one", file, split, 1, SplitPieces(split.lines[1], '-'), 3));
  EXPECT_EQ(tw.ErrorLines(),
            (Lines{"Circle the right one: lessons/one/circle:3: the line has 2 of its 3 pieces; the missing ones are left empty"}));
}
