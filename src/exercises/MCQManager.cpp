/*
 * Turns the lesson's multiple-choice lines into question clones and judges the taps on them. The
 * loader walks the lines in groups of four, and BuildQuestion fills one clone per group, names the
 * right choice's node and then shuffles the choices. That node name is the sole link between
 * building and judging, as CorrectMyAnswer looks at nothing else. The height is set once all
 * questions are counted.
 */
#include "exercises/MCQManager.h"

#include <algorithm>

#include "lesson/ExerciseFrame.h"
#include "lesson/QuestionLines.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Button.h"
#include "platform/Clone.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "sound/SoundManager.h"

using namespace platform;

void MCQManager::OnStarted() {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return;
  IterateTextFileAndLoadQuestions(store->lessonMCQQuestionsText);
}

void MCQManager::IterateTextFileAndLoadQuestions(const TextResourcePtr& questionsText) {
  std::optional<QuestionLines> split = TakeQuestionLines(
      questionsText, "Please assign a LessonSheet to the questionsText variable in the Editor.", verticalListTransform, 2);
  if (!split) return;
  lines = split->lines;
  int n = 0;
  // Nine lines give groups at k = 0, 4 and 8; the last holds one line, is reported with 1 of 4,
  // and still raises n to 3.
  for (std::size_t k = 0; k < lines.size(); k += 4, ++n) {
    if (lines.size() - k < 4)
      LogIncompleteGroup("Multiple choice", questionsText->name, split->lineNumbers[k], 4, lines.size() - k);
    BuildQuestion(k);
  }
  // Three questions give 410 x 3 + 90 = 1320, used for the list and for the content's growth
  // alike.
  float height = LayoutHeight(410, n, 90);
  ChangeLayoutBoxHeight(verticalListTransform, height);
  StartScrollContentGrowth(*this, verticalListTransform, height);
}

void MCQManager::BuildQuestion(std::size_t k) {
  Node* list = verticalListTransform.Get();
  if (!list) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  Node* clone = CloneTemplate(questionUIPrefab, list);
  Question* q = clone ? clone->GetComponent<Question>() : nullptr;
  if (!q) {
    Log::Error("The question template has no Question component");
    return;
  }
  // Yields an empty text past the end, which lets a short last group go through the same code as a
  // full one.
  auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string{}; };
  if (TextLabel* asked = q->askedQuestion.Get()) asked->SetText(line(k));
  for (std::size_t c = 0; c < q->Choices.size() && c < 3; ++c) {
    TextLabel* label = q->Choices[c].Get();
    if (!label) continue;
    label->SetText(line(k + 1 + c));
    // The first choice line is the right answer. The name belongs to the node, so it stays with it
    // when the shuffle changes its position.
    if (c == 0) label->GetNode().SetName("correct");
    if (Button* b = label->GetNode().GetComponent<Button>()) {
      // The click handler outlives this call, so it holds references that are tested on each tap,
      // and looks the label up again by its index.
      b->onClick.AddListener([self = Ref<MCQManager>(this), question = Ref<Question>(q), c] {
        if (!self || !question) return;
        if (TextLabel* choice = question->Choices[c].Get()) self->CorrectMyAnswer(choice->GetNode().Handle());
      });
    }
  }
  RandomizeChildrenOfUI(q);
}

// Draws until the queue holds four different positions, then hands one to each choice. If the
// queue is 2, 0, 3, 1, three choices take 2, 0 and 3; the 1 stays and becomes the first position
// of the next question. A choice without a label still uses up its number.
void MCQManager::RandomizeChildrenOfUI(Question* q) {
  while (randomQ.size() < 4) {
    int r = Random::Range(0, 4);
    if (std::find(randomQ.begin(), randomQ.end(), r) == randomQ.end()) randomQ.push_back(r);
  }
  for (auto& choice : q->Choices) {
    int v = randomQ.front();
    randomQ.pop_front();
    if (TextLabel* label = choice.Get()) label->GetNode().SetSiblingIndex(v);
  }
}

void MCQManager::CorrectMyAnswer(NodeHandle obj) {
  Node* node = obj.Get();
  if (!node) return;
  SoundManager* sound = SoundManager::Instance();
  // A right tap also shows the node's first child; a wrong one changes nothing on screen and just
  // plays its sound.
  if (node->Name() == "correct") {
    if (node->ChildCount() > 0) node->Child(0)->SetActive(true);
    if (sound) sound->PlayCorrectAnswerSFX();
  } else if (sound) {
    sound->PlayWrongAnswerSFX();
  }
}

void MCQManager::ChangeLayoutBoxHeight(NodeHandle layoutBox, float newHeight) {
  SetLayoutBoxHeight(layoutBox, newHeight);
}

void MCQManager::Register(ComponentRegistry& registry) {
  registry.Add<MCQManager>("MCQManager", [](TypeBuilder<MCQManager>& t) {
    t.Field("questionUIPrefab", &MCQManager::questionUIPrefab);
    t.Field("verticalListTransform", &MCQManager::verticalListTransform);
    t.Method("CorrectMyAnswer", &MCQManager::CorrectMyAnswer);
  });
}
