/*
 * Opens a lesson menu with a small exercise screen on top and checks what CircleQManager builds
 * from a question file. Each test picks a question format and a file text, and the Circle fixture
 * puts the text in the matching store slot before the screen starts, so the rows are already built
 * when the constructor returns. The tests then read the node tree, tap options through the test
 * world and compare the sound and error logs. Option order is random, so nodes are found by name:
 * the right option is renamed "correct" and the wrong one keeps "B".
 */
#include <gtest/gtest.h>

#include "ExerciseScreen.h"
#include "exercises/CircleQManager.h"
#include "platform/Graphic.h"
#include "platform/Random.h"
#include "platform/TextLabel.h"

using namespace platform;
using exercise_test::ExerciseScreen;

namespace {
// The design with the question template of one format and the format value put in.
std::string Screen(const std::string& format) {
  // Both formats share this option node. It carries an Image and a TextLabel, so the same node can
  // show a picture or a word, and its first child is the inactive Circle that the tap test reads
  // as Child(0).
  const std::string option = R"({ "name": "%N", "rect": { "size": [200, 120] },
      "components": [ { "type": "Image" }, { "type": "TextLabel" }, { "type": "Button" } ],
      "children": [ { "name": "Circle", "active": false } ] })";
  // Replaces the two characters "%N" in a fresh copy, so the pattern stays intact for the next
  // name.
  auto named = [&](const std::string& n) { return std::string(option).replace(option.find("%N"), 2, n); };
  // The format value arrives with its JSON quotes because it is pasted into the design as it
  // stands, so the comparison needs them too. With a text prompt the options sit in their own
  // "Options" node; with a picture prompt they are siblings of "Prompt". Every path or child count
  // in the tests depends on that difference.
  std::string question = format == "\"OneText_TwoImages\""
      ? R"({ "name": "Q", "rect": { "size": [450, 450] }, "children": [ { "name": "Prompt", "components": [ { "type": "TextLabel" } ] },
           { "name": "Options", "components": [ { "type": "HorizontalLayout" } ], "children": [ )" + named("A") + "," + named("B") + "] } ] }"
      : R"({ "name": "Q", "rect": { "size": [450, 450] }, "components": [ { "type": "VerticalLayout" } ],
           "children": [ { "name": "Prompt", "components": [ { "type": "Image" } ] }, )" + named("A") + "," + named("B") + "] }";
  return R"({ "templates": { "Row": { "name": "Row", "rect": { "size": [0, 470] }, "components": [ { "type": "HorizontalLayout" } ] },
      "Q": )" + question + R"( },
    "nodes": [ { "name": "Screen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
      { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 60] },
        "children": [ { "name": "Section", "rect": { "fill": true }, "components": [ { "type": "VerticalLayout" } ],
          "children": [ { "name": "Heading", "rect": { "size": [0, 50] } },
                        { "name": "List", "rect": { "size": [0, 0] },
                          "components": [ { "type": "VerticalLayout" },
                                          { "type": "CircleQManager", "circleQuestionFormat": )" + format +
         R"(, "horizontalContainernPrefab": "Row", "circleQuestionUIPrefab": "Q",
                                            "verticalListTransform": "Screen/Content/Section/List" } ] } ] } ] } ] } ] })";
}

const std::string kList = "Screen/Content/Section/List";

struct Circle : ExerciseScreen {
  // Any format other than "OneText_TwoImages" fills the OneImage_TwoTexts slot, and that includes
  // the unknown value 7.
  Circle(const std::string& format, const char* file)
      : ExerciseScreen(Screen(format),
                       format == "\"OneText_TwoImages\"" ? &SaveLoadLocalDB::Set_OneTextTwoImages_CircleQuestionsText
                                                         : &SaveLoadLocalDB::Set_OneImageTwoTexts_CircleQuestionsText,
                       file) {}
  // Rows hold two questions, so question i of the file, counted from 0, is at row i / 2, place i %
  // 2.
  Node* Question(std::size_t row, std::size_t place) { return Find(kList)->Child(row)->Child(place); }
};
// A line reads prompt, right option, wrong option. Five lines fill rows of 2, 2 and 1.
const char* kFive = "apple-apple-Sun\r\ncat-cat-dog\r\nSun-Sun-apple\r\ndog-dog-cat\r\ncat-cat-apple\r\n";
}  // namespace

TEST(CircleTheRightOne, FiveLinesGiveThreeRowsAndTheirHeights) {
  Circle s("\"OneImage_TwoTexts\"", kFive);
  Node* list = s.Find(kList);
  ASSERT_EQ(list->ChildCount(), 3u);
  EXPECT_EQ(list->Child(0)->ChildCount(), 2u);
  EXPECT_EQ(list->Child(2)->ChildCount(), 1u);
  // Three rows of the 470 high Row template give 3 * 470 = 1410. The list has this height at once,
  // while the content height below is read after one more frame.
  EXPECT_FLOAT_EQ(list->Height(), 1410);
  s.tw.world().Frame();
  EXPECT_FLOAT_EQ(s.Find("Screen/Content")->Height(), 60 + 1500);
  EXPECT_EQ(list->GetComponent<CircleQManager>()->prefabCount, 3);
  // The third line, index 2, lands in row 1, place 0.
  Node* q = s.Question(1, 0);  // "Sun-Sun-apple"
  EXPECT_EQ(q->Child(0)->GetComponent<Image>()->picture->name, "Sun");
  Node* right = q->Find("correct");
  ASSERT_TRUE(right);
  EXPECT_EQ(right->GetComponent<TextLabel>()->text, "Sun");
  EXPECT_EQ(q->Find("B")->GetComponent<TextLabel>()->text, "apple");
  EXPECT_TRUE(s.Errors().empty());
}

TEST(CircleTheRightOne, TextPromptWithTwoPictures) {
  Circle s("\"OneText_TwoImages\"", "cat-cat-dog\nthe sun-Sun-nothere\n");
  Node* q = s.Question(0, 1);
  // Only "-" separates the pieces, so a prompt may contain spaces.
  EXPECT_EQ(q->Child(0)->GetComponent<TextLabel>()->text, "the sun");
  EXPECT_EQ(q->Find("Options/correct")->GetComponent<Image>()->picture->name, "Sun");
  EXPECT_FALSE(q->Find("Options/B")->GetComponent<Image>()->picture);  // not in the catalogue
}

TEST(CircleTheRightOne, AboutHalfTheQuestionsShowTheRightOptionSecond) {
  for (const char* format : {"\"OneImage_TwoTexts\"", "\"OneText_TwoImages\""}) {
    std::string file;
    for (int i = 0; i < 400; ++i) file += "cat-cat-dog\n";
    // The screen builds inside the constructor, so the seed has to be set before it. Seeding in
    // each pass makes both formats repeatable.
    Random::Seed(11);
    Circle s(format, file.c_str());
    int second = 0;
    for (std::size_t row = 0; row < 200; ++row)
      for (std::size_t place = 0; place < 2; ++place) {
        Node* q = s.Question(row, place);
        // In the picture prompt format the options are direct children of the question, so the
        // prompt is counted as well and 3 names are expected instead of 2. The last name is an
        // option in both cases.
        Node* options = std::string(format) == "\"OneText_TwoImages\"" ? q->Child(1) : q;
        std::vector<std::string> names;
        for (Node* c : options->Children()) names.push_back(c->Name());
        if (names.back() == "correct") ++second;
        EXPECT_EQ(names.size(), std::string(format) == "\"OneText_TwoImages\"" ? 2u : 3u);
      }
    // An even choice over 400 questions gives about 200 with a standard deviation of 10, so the
    // limits lie four deviations away on each side.
    EXPECT_GT(second, 160) << format;
    EXPECT_LT(second, 240) << format;
  }
}

TEST(CircleTheRightOne, TheCircleMovesToTheTappedOption) {
  Circle s("\"OneImage_TwoTexts\"", "cat-cat-dog\n");
  Node* q = s.Question(0, 0);
  Node* right = q->Find("correct");
  Node* wrong = q->Find("B");
  s.tw.Tap(PathOf(*wrong));
  EXPECT_TRUE(wrong->Child(0)->ActiveSelf());
  EXPECT_FALSE(right->Child(0)->ActiveSelf());
  s.tw.Tap(PathOf(*right));
  // Tapping the right option twice shows that the circle stays on instead of toggling off, and
  // that the sound plays again.
  s.tw.Tap(PathOf(*right));
  EXPECT_TRUE(right->Child(0)->ActiveSelf());
  EXPECT_FALSE(wrong->Child(0)->ActiveSelf());
  EXPECT_EQ(s.tw.SoundLog(), (std::vector<std::string>{"play Effects wrong", "play Effects right", "play Effects right"}));
}

TEST(CircleTheRightOne, AnUnknownFormatBuildsAndRemovesNothing) {
  // The 7 goes into the design as a JSON number, not as a string. The five lines are in the store,
  // yet no row is built, the section stays and no error is logged.
  Circle s("7", kFive);
  EXPECT_EQ(s.ChildNames("Screen/Content/Section"), (std::vector<std::string>{"Heading", "List"}));
  EXPECT_EQ(s.Find(kList)->ChildCount(), 0u);
  EXPECT_TRUE(s.Errors().empty());
}

TEST(CircleTheRightOne, AnEmptyFileRemovesTheSectionAndAnUnsetOneLogs) {
  {  // one world at a time
    // The text has line ends but no question. ChildNames returns an empty list for a node without
    // children and also for a path that finds no node.
    Circle empty("\"OneImage_TwoTexts\"", "\n\r\n");
    EXPECT_TRUE(empty.ChildNames("Screen/Content/Section").empty());
  }
  Circle unset("\"OneText_TwoImages\"", nullptr);
  EXPECT_EQ(unset.Errors(), (std::vector<std::string>{
                                "Please assign a LessonSheet (CircleQuestions) to the questionsText variable in the Editor."}));
  EXPECT_EQ(unset.ChildNames("Screen/Content/Section"), (std::vector<std::string>{"Heading", "List"}));
}

TEST(CircleTheRightOne, ALineThatLacksAnOptionBuildsAndNamesItsLine) {
  // The second line lacks its wrong option and the third has a separator but no text. Both still
  // count as questions, so three questions make two rows and 2 * 470 = 940.
  Circle s("\"OneImage_TwoTexts\"", "cat-cat-dog\ncat-cat\n-\n");
  ASSERT_EQ(s.Find(kList)->ChildCount(), 2u);
  EXPECT_FLOAT_EQ(s.Find(kList)->Height(), 940);
  Node* lacking = s.Question(0, 1);
  EXPECT_EQ(lacking->Find("B")->GetComponent<TextLabel>()->text, "");
  // The number after the file name is the line's place in the file, counted from 1.
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{
                            "Circle the right one: lesson/questions:2: the line has 2 of its 3 pieces; the missing ones are left empty",
                            "Circle the right one: lesson/questions:3: the line has 0 of its 3 pieces; the missing ones are left empty"}));
}
