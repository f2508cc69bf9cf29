/*
 * Checks MCQPicturesManager, which builds one question per line of the form
 * picture>question-right-wrong, with any number of choices. Choices are told apart by text: those
 * equal to the right answer are named "correct" and the others are named after their own text. Two
 * choices are shuffled while the screen builds, but other counts are shuffled a frame later, so
 * tests with more choices run frames before they tap or compare the order. The seeded test replays
 * the generator's draws in that same order.
 */
#include <gtest/gtest.h>

#include <map>

#include "ExerciseScreen.h"
#include "exercises/MCQPicturesManager.h"
#include "platform/Graphic.h"
#include "platform/Random.h"
#include "platform/TextLabel.h"

using namespace platform;
using exercise_test::ExerciseScreen;

namespace {
// The question template starts with an empty "Choices" node, which the builder fills with copies
// of "Choice". The two signs belong to the question and not to a choice, so one pair serves all
// its choices.
const char* kScreen = R"({
  "templates": {
    "Q": { "name": "Q", "rect": { "size": [0, 390] },
      "components": [ { "type": "MCQPicturesPrefab", "askedQuestion": "Q/Asked", "verticalChoices": "Q/Choices",
                        "imageOfquestion": "Q/Picture", "correctSign": "Q/Right", "wrongSign": "Q/Wrong" },
                      { "type": "VerticalLayout" } ],
      "children": [ { "name": "Picture", "rect": { "size": [0, 60] }, "components": [ { "type": "Image" } ] },
                    { "name": "Asked", "rect": { "size": [0, 50] }, "components": [ { "type": "TextLabel" } ] },
                    { "name": "Choices", "rect": { "size": [0, 280] }, "components": [ { "type": "VerticalLayout" } ] },
                    { "name": "Right", "active": false }, { "name": "Wrong", "active": false } ] },
    "Choice": { "name": "Choice", "rect": { "size": [0, 70] },
      "components": [ { "type": "Image" }, { "type": "TextLabel" }, { "type": "Button" } ] } },
  "nodes": [ { "name": "Screen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
    { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 60] },
      "children": [ { "name": "Section", "rect": { "fill": true }, "components": [ { "type": "VerticalLayout" } ],
        "children": [ { "name": "Heading", "rect": { "size": [0, 50] } },
                      { "name": "List", "rect": { "size": [0, 0] },
                        "components": [ { "type": "VerticalLayout", "spacing": 20 },
                                        { "type": "MCQPicturesManager", "MCQwithPictures_Prefab": "Q", "choiceOfMCQ_Prefab": "Choice",
                                          "verticalListTransform": "Screen/Content/Section/List" } ] } ] } ] } ] } ] })";

const std::string kList = "Screen/Content/Section/List";

struct PictureChoice : ExerciseScreen {
  explicit PictureChoice(const char* file)
      : ExerciseScreen(kScreen, &SaveLoadLocalDB::SetLessonPictureMCQQuestionsText, file) {}
  MCQPicturesPrefab* Question(std::size_t i) { return Find(kList)->Child(i)->GetComponent<MCQPicturesPrefab>(); }
  Node* Choices(std::size_t i) { return Question(i)->verticalChoices.Get(); }
  // Keyed by text, so the result does not depend on the shuffle. Choices with equal text would
  // fall into one entry, which is why the test with a repeated answer collects names instead.
  std::map<std::string, std::string> ChoiceTexts(std::size_t i) {  // text -> node name
    std::map<std::string, std::string> out;
    for (Node* c : Choices(i)->Children()) out[c->GetComponent<TextLabel>()->text] = c->Name();
    return out;
  }
};
}  // namespace

TEST(PictureChoice, TwoQuestionsSetTheListAndGrowTheContent) {
  PictureChoice s("apple>What is this?-an apple-a pear-a plum\r\n\r\n >Which word is a colour?-red-run-ring\r\n");
  ASSERT_EQ(s.Find(kList)->ChildCount(), 2u);
  // Two questions of 390 with a spacing of 20 each, plus 90, give 910.
  EXPECT_FLOAT_EQ(s.Find(kList)->Height(), 910);
  s.tw.world().Frame();
  EXPECT_FLOAT_EQ(s.Find("Screen/Content")->Height(), 60 + 895);
  EXPECT_EQ(s.Question(0)->askedQuestion->text, "What is this?");
  // The label gets "- " in front, while the node name of a wrong choice is the bare text.
  EXPECT_EQ(s.ChoiceTexts(0), (std::map<std::string, std::string>{
                                  {"- an apple", "correct"}, {"- a pear", "a pear"}, {"- a plum", "a plum"}}));
  EXPECT_EQ(s.Question(0)->imageOfquestion->picture->name, "apple");
  EXPECT_FALSE(s.Question(1)->imageOfquestion);  // a single-space picture piece removes the image
  // "Q[1]" picks the second of the siblings named "Q". "Picture" is missing from the list because
  // the whole node was removed, not just its picture.
  EXPECT_EQ(s.ChildNames(kList + "/Q[1]"), (std::vector<std::string>{"Asked", "Choices", "Right", "Wrong"}));
  EXPECT_TRUE(s.Errors().empty());
}

TEST(PictureChoice, ChoicesAreToldApartByTheirText) {
  // The first line has four pieces after its question: yes, Pick, no, yes. "Pick" equals the
  // question and is dropped, and both "yes" pieces match the right answer, so three choices are
  // built and two of them are "correct".
  PictureChoice s("  >Pick-yes-Pick-no-yes\nnothere>Pick-yes-no\n");
  ASSERT_TRUE(s.Question(0)->imageOfquestion);  // two spaces: the image stays, with no picture
  EXPECT_FALSE(s.Question(0)->imageOfquestion->picture);
  EXPECT_FALSE(s.Question(1)->imageOfquestion->picture);  // a name the catalogue lacks
  std::vector<std::string> names;
  for (Node* c : s.Choices(0)->Children()) names.push_back(c->Name());
  // The shuffle makes the child order random, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"correct", "correct", "no"}));  // "Pick" is the question, never a choice
  for (Node* c : s.Choices(0)->Children()) EXPECT_EQ(c->GetComponent<TextLabel>()->text.rfind("- ", 0), 0u);
  s.tw.world().RunFrames(2);  // the rest of the shuffle moves the choices a frame later: tap after it
  // Every choice with the right text has to count as right, so each node named "correct" is tapped
  // in turn.
  for (Node* c : s.Choices(0)->Children())
    if (c->Name() == "correct") {
      s.tw.Tap(PathOf(*c));
      ASSERT_FALSE(s.tw.SoundLog().empty());
      EXPECT_EQ(s.tw.SoundLog().back(), "play Effects right");
    }
}

TEST(PictureChoice, TheMarksMoveToTheLastTappedChoice) {
  PictureChoice s("apple>What is this?-an apple-a pear\n");
  MCQPicturesPrefab* q = s.Question(0);
  Node* right = nullptr;
  Node* wrong = nullptr;
  // The conditional yields one of the two pointers itself, so the assignment fills whichever
  // matches the node's name. With two choices the order is final at once and no extra frame is
  // needed before tapping.
  for (Node* c : s.Choices(0)->Children()) (c->Name() == "correct" ? right : wrong) = c;
  ASSERT_TRUE(right && wrong);
  s.tw.Tap(PathOf(*wrong));
  // The sign is moved under the tapped choice and switched on. A later tap on the other choice
  // moves the other sign there and hides this one.
  EXPECT_EQ(q->wrongSign->Parent(), wrong);
  EXPECT_TRUE(q->wrongSign->ActiveSelf());
  EXPECT_FALSE(q->correctSign->ActiveSelf());
  s.tw.Tap(PathOf(*right));
  EXPECT_EQ(q->correctSign->Parent(), right);
  EXPECT_TRUE(q->correctSign->ActiveSelf());
  EXPECT_FALSE(q->wrongSign->ActiveSelf());
  // Only the right sign came to this choice; the hidden wrong sign was not brought along.
  EXPECT_EQ(right->ChildCount(), 1u);
  EXPECT_EQ(s.tw.SoundLog(), (std::vector<std::string>{"play Effects wrong", "play Effects right"}));
}

// Two choices are kept or swapped at once, half of the time each; other counts wait a frame
// and then take distinct positions from the queue the last question made.
TEST(PictureChoice, TheShuffleSwapsTwoChoicesAtOnceAndTheRestAFrameLater) {
  std::string file;
  for (int i = 0; i < 200; ++i) file += " >q-right-wrong\n";
  // These two lines come last so that their deferred shuffles draw after all 200 immediate ones.
  // The first piece after the question is the right answer, so "a" becomes the node named
  // "correct".
  file += " >q-a-b-c-d\n >q-a-b-c\n";
  Random::Seed(7);
  PictureChoice s(file.c_str());
  int swapped = 0;
  for (std::size_t i = 0; i < 200; ++i) swapped += s.Choices(i)->Child(0)->Name() == "wrong";
  // An even choice over 200 questions gives about 100 swaps with a standard deviation near 7, so
  // 70 and 130 leave more than four deviations on each side.
  EXPECT_GT(swapped, 70);
  EXPECT_LT(swapped, 130);
  auto* builder = s.Find(kList)->GetComponent<MCQPicturesManager>();
  ASSERT_TRUE(builder->randomQ);
  EXPECT_TRUE(builder->randomQ->empty());  // made in the building frame, filled only after the wait
  // One frame is enough for both waiting shuffles, the four choices first and then the three.
  s.tw.world().Frame();
  EXPECT_TRUE(builder->randomQ->empty());  // each deferred shuffle took out what it put in

  // Replay the generator: the 200 two-choice draws, then the two deferred shuffles in order.
  Random::Seed(7);
  // The results are thrown away. The calls only bring the generator to the point where the first
  // deferred shuffle starts drawing.
  for (int i = 0; i < 200; ++i) Random::Range(0, 2);
  // Shared by both questions as in the builder, but each round puts in and takes out c positions,
  // so nothing carries over.
  std::deque<int> queue;
  std::vector<std::vector<std::string>> expected;
  for (std::vector<std::string> order : {std::vector<std::string>{"correct", "b", "c", "d"},
                                         std::vector<std::string>{"correct", "b", "c"}}) {
    int c = static_cast<int>(order.size());
    while (static_cast<int>(queue.size()) < c) {
      int r = Random::Range(0, c);
      if (std::find(queue.begin(), queue.end(), r) == queue.end()) queue.push_back(r);
    }
    for (int i = 0; i < c; ++i) {
      // The choice moved is the one now at place i, not the one that began there, so one choice
      // can move twice and another not at all. With correct, b, c and the queue 2, 0, 1 the order
      // becomes b, c, correct, then c, b, correct, then c, correct, b.
      std::string moved = order[static_cast<std::size_t>(i)];
      order.erase(order.begin() + i);
      // After the erase c - 1 names remain, so position c - 1 is the end.
      order.insert(order.begin() + std::min(queue.front(), c - 1), moved);
      queue.pop_front();
    }
    expected.push_back(order);
  }
  EXPECT_EQ(s.ChildNames(PathOf(*s.Choices(200))), expected[0]);
  EXPECT_EQ(s.ChildNames(PathOf(*s.Choices(201))), expected[1]);
}

TEST(PictureChoice, ALineWithoutAQuestionPartBuildsAndNamesItsLine) {
  PictureChoice s("apple>What is this?-an apple-a pear\n\napple\n>>>\ncat>Is it a cat?\n");
  ASSERT_EQ(s.Find(kList)->ChildCount(), 4u);
  // The blank second line builds nothing, so four questions remain and even the incomplete ones
  // take their full height: 410 * 4 + 90 = 1730.
  EXPECT_FLOAT_EQ(s.Find(kList)->Height(), 410 * 4 + 90);
  // "apple" alone gives a picture name but no question and no answers, so its choice list stays
  // empty.
  EXPECT_EQ(s.Choices(1)->ChildCount(), 0u);
  EXPECT_EQ(s.Question(3)->askedQuestion->text, "Is it a cat?");
  // Empty pieces are not counted, so ">>>" has 0 of 3. The last line has a picture and a question
  // but lacks a right answer.
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{
                            "Picture multiple choice: lesson/questions:3: the line has 1 of its 3 pieces; the missing ones are left empty",
                            "Picture multiple choice: lesson/questions:4: the line has 0 of its 3 pieces; the missing ones are left empty",
                            "Picture multiple choice: lesson/questions:5: the line has 2 of its 3 pieces; the missing ones are left empty"}));
}

TEST(PictureChoice, AnUnsetSlotLogsAndKeepsTheSection) {
  // Without a file the builder logs the message and stops before it builds or removes anything in
  // the section.
  PictureChoice s(nullptr);
  EXPECT_EQ(s.Errors(), (std::vector<std::string>{"Please assign a LessonSheet to the questionsText variable in the Editor."}));
  EXPECT_EQ(s.ChildNames("Screen/Content/Section"), (std::vector<std::string>{"Heading", "List"}));
}
