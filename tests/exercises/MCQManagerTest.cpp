/*
 * Checks that MCQManager builds one question from every four non-blank lines: the question, the
 * right choice and two wrong ones. The fixture opens the menu, fills the store slot and then opens
 * the screen, so the questions are built and shuffled when it returns. Tests reach the choices
 * through the Question component, whose Choices keep the file order, and look at child order only
 * where the shuffle itself is tested. The shuffle test seeds the generator, builds, seeds it again
 * and replays the same draws through a model.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "TestWorld.h"
#include "exercises/MCQManager.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/TextLabel.h"

using namespace platform;
using testing_support::TestWorld;

namespace {
const char* kMenu = R"({ "nodes": [
  { "name": "Store", "components": [ { "type": "SaveLoadLocalDB", "soundBundleName": "none.zip", "mainspriteName": "pics" } ] },
  { "name": "Sound", "components": [ { "type": "SoundManager", "effectsSource": "Sound/Effects",
        "correctAnswerSFX": "sfx/right", "wrongAnswerSFX": "sfx/wrong" } ],
    "children": [ { "name": "Effects", "components": [ { "type": "SoundChannel" } ] } ] } ] })";

// The three choices differ only in name and each has an inactive Mark as child 0. The order of
// "Choices" matters: the first entry takes the right answer and is renamed "correct", while B and
// C keep their names.
const char* kScreen = R"({
  "templates": { "Q": { "name": "Q", "rect": { "size": [0, 390] },
    "components": [ { "type": "Question", "askedQuestion": "Q/Asked", "Choices": [ "Q/A", "Q/B", "Q/C" ] },
                    { "type": "VerticalLayout" } ],
    "children": [ { "name": "Asked", "rect": { "size": [0, 90] }, "components": [ { "type": "TextLabel" } ] },
      { "name": "A", "rect": { "size": [0, 100] }, "components": [ { "type": "Image" }, { "type": "TextLabel" }, { "type": "Button" } ],
        "children": [ { "name": "Mark", "active": false } ] },
      { "name": "B", "rect": { "size": [0, 100] }, "components": [ { "type": "Image" }, { "type": "TextLabel" }, { "type": "Button" } ],
        "children": [ { "name": "Mark", "active": false } ] },
      { "name": "C", "rect": { "size": [0, 100] }, "components": [ { "type": "Image" }, { "type": "TextLabel" }, { "type": "Button" } ],
        "children": [ { "name": "Mark", "active": false } ] } ] } },
  "nodes": [ { "name": "Screen", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] }, "children": [
    { "name": "Content", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "size": [0, 60] },
      "children": [ { "name": "Section", "rect": { "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0] },
        "components": [ { "type": "VerticalLayout" } ],
        "children": [ { "name": "Heading", "rect": { "size": [0, 50] } },
                      { "name": "List", "rect": { "size": [0, 0] },
                        "components": [ { "type": "VerticalLayout", "spacing": 20 },
                                        { "type": "MCQManager", "questionUIPrefab": "Q",
                                          "verticalListTransform": "Screen/Content/Section/List" } ] } ] } ] } ] } ] })";

struct Fixture {
  TestWorld tw;
  // The order counts. The sound and picture files are written before the menu that refers to them
  // opens, and the slot is filled before the exercise screen opens, because the builder reads it
  // when it starts. A null file skips the slot; an empty string still sets it.
  explicit Fixture(const char* file) {
    tw.WriteFile("sfx/right.wav", TestWorld::WavBytes(0.2));
    tw.WriteFile("sfx/wrong.wav", TestWorld::WavBytes(0.2));
    tw.WritePng("pics/apple.png", 2, 2);
    EXPECT_TRUE(tw.OpenScene("Menu", kMenu));
    tw.world().Frame();
    if (file) {
      tw.WriteFile("lesson/mcq.txt", file);
      SaveLoadLocalDB::Instance()->SetLessonMCQQuestionsText(tw.world().Res().LoadText("lesson/mcq"));
    }
    EXPECT_TRUE(tw.OpenScene("Mcq", kScreen, true));
    tw.world().Frame();
  }
  // Gives null once the builder has removed the list, which is what the empty file test checks.
  Node* List() { return tw.Find("Screen/Content/Section/List"); }
  // The menu names an archive, "none.zip", that the fixture does not write, so errors beginning
  // with that load message are dropped. rfind with position 0 matches at the start of the line
  // only.
  std::vector<std::string> ErrorsExceptArchive() {
    std::vector<std::string> out;
    for (auto& e : tw.ErrorLines())
      if (e.rfind("Failed to load bundle", 0) != 0) out.push_back(e);
    return out;
  }
};

// The first group ends its lines with "\r\n" and the second with "\n", and a blank line stands
// between them. Eight lines with text remain, which is two groups of four.
const char* kTwoQuestions =
    "Which is a fruit?\r\napple\r\nchair\r\ncloud\r\n\r\n"
    "What is \"كتاب\" in English?\nbook\npen\ndoor\n";
}  // namespace

TEST(MultipleChoice, EightLinesBuildTwoQuestionsAndGrowTheScrollContent) {
  Fixture f(kTwoQuestions);
  Node* list = f.List();
  ASSERT_EQ(list->ChildCount(), 2u);
  // Each question is 390 high with a spacing of 20, and 90 is added to the sum: 2 * 410 + 90 =
  // 910. The content grows by the same 910.
  EXPECT_FLOAT_EQ(list->Height(), 910);
  Node* content = f.tw.Find("Screen/Content");
  EXPECT_FLOAT_EQ(content->Height(), 60 + 910);
  const char* texts[2][4] = {{"Which is a fruit?", "apple", "chair", "cloud"},
                             {"What is \"كتاب\" in English?", "book", "pen", "door"}};
  for (int q = 0; q < 2; ++q) {
    auto* question = list->Child(static_cast<std::size_t>(q))->GetComponent<Question>();
    EXPECT_EQ(question->askedQuestion->text, texts[q][0]);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(question->Choices[static_cast<std::size_t>(c)]->text, texts[q][c + 1]);
    // Choices[0] is the right one wherever the shuffle put its node, so these checks need no seed.
    EXPECT_EQ(question->Choices[0]->GetNode().Name(), "correct");
    EXPECT_NE(question->Choices[1]->GetNode().Name(), "correct");
  }
  EXPECT_TRUE(f.ErrorsExceptArchive().empty());
}

TEST(MultipleChoice, ARightTapShowsTheMarkAndAWrongTapOnlyPlaysItsSound) {
  Fixture f(kTwoQuestions);
  auto* q = f.List()->Child(0)->GetComponent<Question>();
  Node* right = &q->Choices[0]->GetNode();
  Node* wrong = &q->Choices[2]->GetNode();
  f.tw.Tap(PathOf(*wrong));
  EXPECT_FALSE(right->Child(0)->ActiveSelf());
  EXPECT_FALSE(wrong->Child(0)->ActiveSelf());
  f.tw.Tap(PathOf(*right));
  EXPECT_TRUE(right->Child(0)->ActiveSelf());
  // A wrong tap after the right one leaves the mark visible, so a question once solved stays
  // marked.
  f.tw.Tap(PathOf(*wrong));
  EXPECT_TRUE(right->Child(0)->ActiveSelf());
  EXPECT_EQ(f.tw.SoundLog(), (std::vector<std::string>{"play Effects wrong", "play Effects right", "play Effects wrong"}));
}

TEST(MultipleChoice, AWrongChoiceWithTheRightTextIsStillWrong) {
  // The right choice is the first line after the question. The second "same" has equal text but is
  // not named "correct", so its tap plays the wrong sound.
  Fixture f("Pick one\nsame\nsame\nother\n");
  auto* q = f.List()->Child(0)->GetComponent<Question>();
  f.tw.Tap(PathOf(q->Choices[1]->GetNode()));
  EXPECT_EQ(f.tw.SoundLog(), (std::vector<std::string>{"play Effects wrong"}));
}

// A small model of the shuffle: fill the queue to four distinct positions from 0 to 3, then
// move the three choices (right one first) to the first three; one position is left over for
// the next question. Replaying the seeded generator through it must give the built orders.
TEST(MultipleChoice, TheLeftOverPositionGoesToTheNextRightChoice) {
  const int questions = 60;
  std::string file;
  for (int i = 0; i < questions; ++i) file += "q" + std::to_string(i) + "\nright\nwrong1\nwrong2\n";
  // The build draws from this generator inside the fixture, so the replay agrees only while
  // nothing else draws between the seed and the build.
  Random::Seed(2024);
  Fixture f(file.c_str());
  ASSERT_EQ(f.List()->ChildCount(), static_cast<std::size_t>(questions));

  Random::Seed(2024);
  std::deque<int> queue;  // carries its left-over position from one question to the next
  for (int i = 0; i < questions; ++i) {
    while (queue.size() < 4) {
      // A number that is already queued is thrown away but has still used up a draw, so the model
      // must reject repeats in the same way to stay in step. The first question needs four new
      // positions, later ones three.
      int r = Random::Range(0, 4);
      if (std::find(queue.begin(), queue.end(), r) == queue.end()) queue.push_back(r);
    }
    // The question text is one of the four children, so moving a choice can shift it too. With the
    // queue 2, 0, 3, 1 the order becomes Asked, B, correct, C, then B, Asked, correct, C, and C
    // stays last. The 1 is left for the next right choice.
    std::vector<std::string> order{"Asked", "correct", "B", "C"};
    for (const std::string name : {"correct", "B", "C"}) {
      int to = queue.front();
      queue.pop_front();
      auto it = std::find(order.begin(), order.end(), name);
      order.erase(it);
      // Three names remain after the erase, so position 3 means the end.
      order.insert(order.begin() + std::min<int>(to, static_cast<int>(order.size())), name);
    }
    Node* built = f.List()->Child(static_cast<std::size_t>(i));
    std::vector<std::string> actual;
    for (Node* c : built->Children()) actual.push_back(c->Name());
    ASSERT_EQ(actual, order) << "question " << i;
  }
  // Each question fills the queue to four and takes three, so one position is left after the last
  // question as well.
  EXPECT_EQ(f.List()->GetComponent<MCQManager>()->randomQ.size(), 1u);
}

TEST(MultipleChoice, AnUnsetSlotLogsAndBuildsNothing) {
  Fixture f(nullptr);
  EXPECT_EQ(f.ErrorsExceptArchive(),
            (std::vector<std::string>{"Please assign a LessonSheet to the questionsText variable in the Editor."}));
  EXPECT_EQ(f.List()->ChildCount(), 0u);
  // An unset slot keeps the heading, unlike an empty file, which removes it together with the
  // list.
  EXPECT_NE(f.tw.Find("Screen/Content/Section/Heading"), nullptr);
}

TEST(MultipleChoice, AnEmptyFileRemovesTheListAndItsHeader) {
  // The second text has only line ends, among them a lone "\r", and must count as empty just like
  // the first.
  for (const char* empty : {"", "\r\n\n\r"}) {
    Fixture f(empty);  // the screen started and its frame ended
    EXPECT_EQ(f.List(), nullptr);
    EXPECT_EQ(f.tw.Find("Screen/Content/Section/Heading"), nullptr);
    EXPECT_TRUE(f.ErrorsExceptArchive().empty());
  }
}

TEST(MultipleChoice, AnIncompleteLastGroupStillBuildsAndNamesItsLine) {
  Fixture f("Which is a fruit?\napple\nchair\ncloud\n\nWhat colour is the sky?\nblue\n");
  ASSERT_EQ(f.List()->ChildCount(), 2u);
  // The half-filled question takes as much room as a full one.
  EXPECT_FLOAT_EQ(f.List()->Height(), 910);
  auto* q = f.List()->Child(1)->GetComponent<Question>();
  EXPECT_EQ(q->Choices[0]->text, "blue");
  EXPECT_EQ(q->Choices[2]->text, "");
  EXPECT_EQ(f.ErrorsExceptArchive(),
            (std::vector<std::string>{"Multiple choice: lesson/mcq:6: the question has 2 of its 4 lines; the missing ones are left empty"}));
}
