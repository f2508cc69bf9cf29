/*
 * These tests build a small screen from JSON, feed it a text of questions, and check the nodes,
 * signs, sounds and log lines that result. A text line holds a picture name, a sentence and a
 * marker, joined by hyphens; questions are placed two to a row. The marker decides which sign gets
 * renamed to "correct", and that name is what a test reads to learn the right answer. Taps then go
 * through the test world, so the pointer, the buttons and the circles are exercised together. The
 * helpers reach signs by child index, so the layout text and the helpers have to change together.
 */
#include <gtest/gtest.h>

#include "ExerciseScreen.h"
#include "exercises/TrueFalseQManager.h"
#include "platform/Graphic.h"
#include "platform/TextLabel.h"

using namespace platform;
using exercise_test::ExerciseScreen;

namespace {
// The order of children matters here, because the helpers below address them by index: in Q the
// picture is 0, the sentence 1 and the signs 2, and within the signs True comes before False. The
// circles start inactive and do not catch the pointer, so a circle that is shown over its sign
// leaves the button beneath it tappable. Templates and the list are referred to by name or path,
// so renaming Row, Q or a node on the path means changing those strings too.
const char* kScreen = R"({
  "templates": {
    "Row": { "name": "Row", "rect": { "size": [0, 525] }, "components": [ { "type": "HorizontalLayout" } ] },
    "Q": { "name": "Q", "rect": { "size": [480, 500] }, "components": [ { "type": "VerticalLayout" } ],
      "children": [ { "name": "Picture", "rect": { "size": [0, 250] }, "components": [ { "type": "Image" } ] },
                    { "name": "Sentence", "rect": { "size": [0, 100] }, "components": [ { "type": "TextLabel" } ] },
                    { "name": "Signs", "rect": { "size": [0, 130] }, "components": [ { "type": "HorizontalLayout" } ], "children": [
                      { "name": "True", "rect": { "size": [200, 120] }, "components": [ { "type": "Image" }, { "type": "Button" } ],
                        "children": [ { "name": "Circle", "active": false, "components": [ { "type": "Image", "catchesPointer": false } ] } ] },
                      { "name": "False", "rect": { "size": [200, 120] }, "components": [ { "type": "Image" }, { "type": "Button" } ],
                        "children": [ { "name": "Circle", "active": false, "components": [ { "type": "Image", "catchesPointer": false } ] } ] } ] } ] } },
  "nodes": [ { "name": "Screen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
    { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 60] },
      "children": [ { "name": "Section", "rect": { "fill": true }, "components": [ { "type": "VerticalLayout" } ],
        "children": [ { "name": "Heading", "rect": { "size": [0, 50] } },
                      { "name": "List", "rect": { "size": [0, 0] },
                        "components": [ { "type": "VerticalLayout" },
                                        { "type": "TrueFalseQManager", "horizontalContainernPrefab": "Row",
                                          "circleTrueFalseQuestionUIPrefab": "Q",
                                          "verticalListTransform": "Screen/Content/Section/List" } ] } ] } ] } ] } ] })";

// Has to equal the verticalListTransform path in the screen text, since it is used to look up the
// node that the questions are built into.
const std::string kList = "Screen/Content/Section/List";

// Ties the screen to the lesson slot that holds the circle questions. Passing a null file stands
// for a slot left unset, which is a different case from a file without lines.
struct TrueFalse : ExerciseScreen {
  explicit TrueFalse(const char* file) : ExerciseScreen(kScreen, &SaveLoadLocalDB::Set_TrueFalse_CircleQuestionsText, file) {}
  // Walks row, then place in the row, then the signs node at index 2. Sign 0 is the true one and
  // sign 1 the false one. Sign(1, 0, 1) is therefore the false sign of the third question. The row
  // and place must exist, because the chain does not check them.
  Node* Sign(std::size_t row, std::size_t place, std::size_t sign) {
    return Find(kList)->Child(row)->Child(place)->Child(2)->Child(sign);
  }
  // Read after building, when the right sign has already been renamed, so a pair of "True" and
  // "False" means that the question has no right answer.
  std::vector<std::string> SignNames(std::size_t row, std::size_t place) {
    return {Sign(row, place, 0)->Name(), Sign(row, place, 1)->Name()};
  }
  // The circle is the only child of a sign in the template, hence index 0.
  Color CircleColour(Node* sign) { return sign->Child(0)->GetComponent<Image>()->color; }
};
}  // namespace

TEST(TrueOrFalse, ThreeLinesGiveTwoRowsNamedByTheirMarkers) {
  TrueFalse s("cat-This is a cat.-T\r\ndog-This is a cat.-F\r\nSun-It is hot.-t\r\n");
  Node* list = s.Find(kList);
  ASSERT_EQ(list->ChildCount(), 2u);
  EXPECT_EQ(list->Child(1)->ChildCount(), 1u);
  // Two rows of 525 give 1050; the half-filled second row counts in full.
  EXPECT_FLOAT_EQ(list->Height(), 1050);
  s.tw.world().Frame();
  // The content's height is read only after a frame. It grows from its 60 by 1125, which is 75
  // more than the list's own 1050.
  EXPECT_FLOAT_EQ(s.Find("Screen/Content")->Height(), 60 + 1125);
  Node* first = list->Child(0)->Child(0);
  EXPECT_EQ(first->Child(0)->GetComponent<Image>()->picture->name, "cat");
  EXPECT_EQ(first->Child(1)->GetComponent<TextLabel>()->text, "This is a cat.");
  // Signs are never swapped: the true sign stays first; "t" is no marker at all.
  EXPECT_EQ(s.SignNames(0, 0), (std::vector<std::string>{"correct", "False"}));
  // The marker F renames the second sign and leaves the first one alone, the mirror image of the T
  // case above.
  EXPECT_EQ(s.SignNames(0, 1), (std::vector<std::string>{"True", "correct"}));
  EXPECT_EQ(s.SignNames(1, 0), (std::vector<std::string>{"True", "False"}));
  EXPECT_TRUE(s.Errors().empty());
}

TEST(TrueOrFalse, TheTappedSignIsCircledGreenWhenRightAndRedWhenWrong) {
  // The second line has all three pieces, but "True" is not the marker "T", so that question ends
  // up without a right sign.
  TrueFalse s("cat-This is a cat.-T\ndog-It is a dog.-True\n");
  Node* yes = s.Sign(0, 0, 0);
  Node* no = s.Sign(0, 0, 1);
  s.tw.Tap(PathOf(*no));
  EXPECT_TRUE(no->Child(0)->ActiveSelf());
  EXPECT_EQ(s.CircleColour(no), (Color{1, 0, 0, 1}));
  s.tw.Tap(PathOf(*yes));
  // The right sign is tapped twice on purpose: its circle has to stay shown instead of toggling
  // off, and the second tap still plays its sound, which is why "right" appears twice in the log
  // below.
  s.tw.Tap(PathOf(*yes));
  // Choosing one sign takes the circle off the other, so a question shows just the latest answer.
  EXPECT_FALSE(no->Child(0)->ActiveSelf());
  EXPECT_TRUE(yes->Child(0)->ActiveSelf());
  EXPECT_EQ(s.CircleColour(yes), (Color{0, 1, 0, 1}));
  // Without a marker both signs are wrong.
  s.tw.Tap(PathOf(*s.Sign(0, 1, 0)));
  s.tw.Tap(PathOf(*s.Sign(0, 1, 1)));
  EXPECT_EQ(s.CircleColour(s.Sign(0, 1, 1)), (Color{1, 0, 0, 1}));
  EXPECT_EQ(s.tw.SoundLog(), (std::vector<std::string>{"play Effects wrong", "play Effects right", "play Effects right",
                                                       "play Effects wrong", "play Effects wrong"}));
}

TEST(TrueOrFalse, ALineWithoutAMarkerBuildsAndNamesItsLine) {
  TrueFalse s("cat-This is a cat.-T\n\ncat-This is a cat.\n");
  ASSERT_EQ(s.Find(kList)->Child(0)->ChildCount(), 2u);
  EXPECT_EQ(s.SignNames(0, 1), (std::vector<std::string>{"True", "False"}));
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{
                            "True or false: lesson/questions:3: the line has 2 of its 3 pieces; the missing ones are left empty"}));
}

TEST(TrueOrFalse, AnUnsetSlotLogsAndAnEmptyFileRemovesTheSection) {
  {  // one world at a time
    TrueFalse unset(nullptr);
    EXPECT_EQ(unset.Errors(), (std::vector<std::string>{"Please assign a LessonSheet (Circle True or False Questions) to the "
                                                        "questionsText variable in the Editor."}));
    // An unset slot leaves the heading and the list in place, while a file holding nothing but a
    // line break takes them both away.
    EXPECT_EQ(unset.ChildNames("Screen/Content/Section"), (std::vector<std::string>{"Heading", "List"}));
  }
  TrueFalse empty("\r\n");
  EXPECT_TRUE(empty.ChildNames("Screen/Content/Section").empty());
}
