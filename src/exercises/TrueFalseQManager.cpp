/*
 * Builds the true-or-false rows from the lesson's lines and judges the taps on their signs. The
 * loader has BuildRowsOfTwo call BuildQuestion for each line, which fills the picture and sentence
 * and gives the matching sign the name "correct". Both signs lead to CorrectMyAnswer with the
 * tapped sign first and its partner second, so one method serves both. The heights follow from the
 * row count and are set after the rows exist.
 */
#include "exercises/TrueFalseQManager.h"

#include "lesson/ExerciseFrame.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Button.h"
#include "platform/Clone.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/TextLabel.h"
#include "sound/SoundManager.h"

using namespace platform;

namespace {
// Accepts a null parent as well as an index out of range, so lookups can be chained: a missing
// sign container simply gives two missing signs.
Node* ChildOrNone(Node* n, std::size_t index) { return n && index < n->ChildCount() ? n->Child(index) : nullptr; }
}  // namespace

void TrueFalseQManager::OnStarted() {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return;
  IterateTextFileAndLoadCircleTrueFalseQuestions(store->lesson_TrueFalse_CircleQuestionsText);
}

void TrueFalseQManager::IterateTextFileAndLoadCircleTrueFalseQuestions(const TextResourcePtr& questionsText) {
  std::optional<QuestionLines> split = TakeQuestionLines(
      questionsText,
      "Please assign a LessonSheet (Circle True or False Questions) to the questionsText variable in the Editor.",
      verticalListTransform, 2);
  if (!split) return;
  lines = split->lines;
  // Skipping is off here, so a line reading "skip" is built as an ordinary, incomplete question.
  prefabCount += BuildRowsOfTwo(verticalListTransform, horizontalContainernPrefab, lines, false,
                                [&](Node& row, std::size_t line) { BuildQuestion(&row, *split, line, questionsText); });
  // Three lines make two rows: the list becomes 525 x 2 = 1050 high, and the content grows by 1050
  // + 75 = 1125.
  ChangeLayoutBoxHeight(verticalListTransform, LayoutHeight(525, prefabCount));
  StartScrollContentGrowth(*this, verticalListTransform, LayoutHeight(525, prefabCount, 75));
}

void TrueFalseQManager::BuildQuestion(Node* row, const QuestionLines& split, std::size_t index,
                                      const TextResourcePtr& file) {
  innerLines = SplitPieces(split.lines[index], '-');
  CheckLinePieces("True or false", file, split, index, innerLines, 3);
  Node* q = CloneTemplate(circleTrueFalseQuestionUIPrefab, row);
  if (!q) return;
  if (Image* picture = ChildOrNone(q, 0) ? q->Child(0)->GetComponent<Image>() : nullptr)
    picture->SetPicture(FindCataloguePicture(PieceOr(innerLines, 0)));
  if (TextLabel* sentence = ChildOrNone(q, 1) ? q->Child(1)->GetComponent<TextLabel>() : nullptr)
    sentence->SetText(PieceOr(innerLines, 1));
  // The template's third child holds the signs, true at 0 and false at 1. If either is missing,
  // the picture and sentence are already filled but no tap is wired.
  Node* signs = ChildOrNone(q, 2);
  Node* trueSign = ChildOrNone(signs, 0);
  Node* falseSign = ChildOrNone(signs, 1);
  if (!trueSign || !falseSign) {
    Log::Error("The true-or-false question template lacks its signs");
    return;
  }
  const std::string& marker = PieceOr(innerLines, 2);
  // The match is exact and case matters: "t" names neither sign.
  if (marker == "T")
    trueSign->SetName("correct");
  else if (marker == "F")
    falseSign->SetName("correct");
  Ref<TrueFalseQManager> self(this);
  // Handles are captured instead of node pointers because the taps come long after this call, when
  // the nodes may be gone.
  NodeHandle t = trueSign->Handle(), f = falseSign->Handle();
  if (Button* b = trueSign->GetComponent<Button>()) b->onClick.AddListener([self, t, f] { if (self) self->CorrectMyAnswer(t, f); });
  // The handles are swapped here, as the first argument must be the sign that was tapped.
  if (Button* b = falseSign->GetComponent<Button>()) b->onClick.AddListener([self, t, f] { if (self) self->CorrectMyAnswer(f, t); });
}

void TrueFalseQManager::CorrectMyAnswer(NodeHandle objTrans_1, NodeHandle objTrans_2) {
  Node* tapped = objTrans_1.Get();
  if (!tapped) return;
  // The circle is the sign's first child. A sign without one is still judged and still plays its
  // sound.
  Node* circle = ChildOrNone(tapped, 0);
  if (circle) circle->SetActive(true);
  // Hiding the partner's circle lets the player change the answer, with one circle left showing.
  if (Node* other = ChildOrNone(objTrans_2.Get(), 0)) other->SetActive(false);
  bool right = tapped->Name() == "correct";
  // The colour is set at the tap from the sign's name, so the template's own circle colour doesn't
  // matter.
  if (Image* image = circle ? circle->GetComponent<Image>() : nullptr) image->color = right ? kRightCircle : kWrongCircle;
  if (SoundManager* sound = SoundManager::Instance()) {
    if (right)
      sound->PlayCorrectAnswerSFX();
    else
      sound->PlayWrongAnswerSFX();
  }
}

void TrueFalseQManager::ChangeLayoutBoxHeight(NodeHandle layoutBox, float newHeight) {
  SetLayoutBoxHeight(layoutBox, newHeight);
}

void TrueFalseQManager::Register(ComponentRegistry& registry) {
  registry.Add<TrueFalseQManager>("TrueFalseQManager", [](TypeBuilder<TrueFalseQManager>& t) {
    t.Field("horizontalContainernPrefab", &TrueFalseQManager::horizontalContainernPrefab);
    t.Field("circleTrueFalseQuestionUIPrefab", &TrueFalseQManager::circleTrueFalseQuestionUIPrefab);
    t.Field("verticalListTransform", &TrueFalseQManager::verticalListTransform);
  });
}
