/*
 * Builds the questions from a lesson text and reacts to taps on their options. OnStarted picks the
 * text that fits the format, IterateTextFileAndLoadCircleQuestions splits it and has rows built,
 * and BuildQuestion fills one cloned template per line and connects its options to
 * CorrectMyAnswer. The format field decides which children are prompt and options, both when
 * filling and when shuffling, so it must be set before any question is built. The right option is
 * known by its node name, not its position, so shuffling does not affect the marking.
 */
#include "exercises/CircleQManager.h"

#include "lesson/ExerciseFrame.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Button.h"
#include "platform/Clone.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/TextLabel.h"
#include "sound/SoundManager.h"

using namespace platform;

namespace {
// The template's child at `index`, or none without the engine's out-of-range message (a
// template that lacks a child is reported once per question instead).
Node* ChildOrNone(Node* n, std::size_t index) { return n && index < n->ChildCount() ? n->Child(index) : nullptr; }

// A missing node or Image is skipped, so an incomplete template still gets the parts it has.
void SetPicture(Node* n, PicturePtr picture) {
  if (Image* image = n ? n->GetComponent<Image>() : nullptr) image->SetPicture(std::move(picture));
}
void SetText(Node* n, const std::string& text) {
  if (TextLabel* label = n ? n->GetComponent<TextLabel>() : nullptr) label->SetText(text);
}
}  // namespace

// Without a store nothing is built and the screen stays as designed.
void CircleQManager::OnStarted() {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return;
  switch (circleQuestionFormat) {
    case CircleQuestionFormat::OneText_TwoImages:
      IterateTextFileAndLoadCircleQuestions(store->lesson_OneTextTwoImages_CircleQuestionsText, circleQuestionFormat);
      break;
    case CircleQuestionFormat::OneImage_TwoTexts:
      IterateTextFileAndLoadCircleQuestions(store->lesson_OneImageTwoTexts_CircleQuestionsText, circleQuestionFormat);
      break;
    default:  // a format this screen does not know: it stays as designed
      break;
  }
}

void CircleQManager::IterateTextFileAndLoadCircleQuestions(const TextResourcePtr& questionsText,
                                                           CircleQuestionFormat format) {
  // Stored because BuildQuestion and RandomizeTexts read the field, and a caller may pass another
  // format than the designed one.
  circleQuestionFormat = format;
  std::optional<QuestionLines> split =
      TakeQuestionLines(questionsText, "Please assign a LessonSheet (CircleQuestions) to the questionsText variable in the Editor.",
                        verticalListTransform, 2);
  if (!split) return;
  lines = split->lines;
  // The count adds up over calls and sets both heights below, so a second call does not start
  // again from zero.
  prefabCount += BuildRowsOfTwo(verticalListTransform, horizontalContainernPrefab, lines, false,
                                [&](Node& row, std::size_t line) { BuildQuestion(&row, *split, line, questionsText); });
  ChangeLayoutBoxHeight(verticalListTransform, LayoutHeight(470, prefabCount));
  StartScrollContentGrowth(*this, verticalListTransform, LayoutHeight(470, prefabCount, 90));
}

void CircleQManager::BuildQuestion(Node* row, const QuestionLines& split, std::size_t index, const TextResourcePtr& file) {
  // For "cat-dog-bird" the prompt is cat, the right option dog and the wrong one bird. The member
  // is overwritten for each question and ends up holding the last one.
  innerLines = SplitPieces(split.lines[index], '-');
  CheckLinePieces("Circle the right one", file, split, index, innerLines, 3);
  Node* q = CloneTemplate(circleQuestionUIPrefab, row);
  if (!q) return;
  Node* right = nullptr;
  Node* wrong = nullptr;
  // Here the options are children 1 and 2 of the question; in the other layout they are children 0
  // and 1 of a holder, which is child 1.
  if (circleQuestionFormat == CircleQuestionFormat::OneImage_TwoTexts) {
    SetPicture(ChildOrNone(q, 0), GetSpriteByName(PieceOr(innerLines, 0)));
    right = ChildOrNone(q, 1);
    wrong = ChildOrNone(q, 2);
    SetText(right, PieceOr(innerLines, 1));
    SetText(wrong, PieceOr(innerLines, 2));
  } else {
    SetText(ChildOrNone(q, 0), PieceOr(innerLines, 0));
    Node* holder = ChildOrNone(q, 1);
    right = ChildOrNone(holder, 0);
    wrong = ChildOrNone(holder, 1);
    SetPicture(right, GetSpriteByName(PieceOr(innerLines, 1)));
    SetPicture(wrong, GetSpriteByName(PieceOr(innerLines, 2)));
  }
  // The clone stays in its row, but it gets no name mark, no tap listeners and no shuffle.
  if (!right || !wrong) {
    Log::Error("The circle question template lacks its options");
    return;
  }
  right->SetName("correct");
  Ref<CircleQManager> self(this);
  // The listeners keep handles and a checked reference instead of raw pointers, as a tap may come
  // after a node or this component is gone. The two calls swap the arguments so that the tapped
  // option comes first.
  NodeHandle r = right->Handle(), w = wrong->Handle();
  if (Button* b = right->GetComponent<Button>()) b->onClick.AddListener([self, r, w] { if (self) self->CorrectMyAnswer(r, w); });
  if (Button* b = wrong->GetComponent<Button>()) b->onClick.AddListener([self, r, w] { if (self) self->CorrectMyAnswer(w, r); });
  // Has to follow the filling above, which finds the options by their designed positions.
  RandomizeTexts(q);
}

// Moves the right option behind the wrong one, or leaves the order alone when the draw is 0.
// Prompt, right, wrong becomes prompt, wrong, right; with a holder only its two options change
// places.
void CircleQManager::RandomizeTexts(Node* q) {
  if (!q || Random::Range(0, 2) == 0) return;
  Node* first = circleQuestionFormat == CircleQuestionFormat::OneImage_TwoTexts ? ChildOrNone(q, 1)
                                                                                 : ChildOrNone(ChildOrNone(q, 1), 0);
  if (first) first->SetAsLastSibling();
}

// Child 0 of an option is its circle. Repeated taps just move the circle, and without a sound
// manager it still moves, silently.
void CircleQManager::CorrectMyAnswer(NodeHandle objTrans_1, NodeHandle objTrans_2) {
  Node* tapped = objTrans_1.Get();
  if (!tapped) return;
  if (Node* circle = ChildOrNone(tapped, 0)) circle->SetActive(true);
  if (Node* circle = ChildOrNone(objTrans_2.Get(), 0)) circle->SetActive(false);
  if (SoundManager* sound = SoundManager::Instance()) {
    if (tapped->Name() == "correct")
      sound->PlayCorrectAnswerSFX();
    else
      sound->PlayWrongAnswerSFX();
  }
}

PicturePtr CircleQManager::GetSpriteByName(const std::string& name) const { return FindCataloguePicture(name); }

void CircleQManager::ChangeLayoutBoxHeight(NodeHandle layoutBox, float newHeight) {
  SetLayoutBoxHeight(layoutBox, newHeight);
}

void CircleQManager::Register(ComponentRegistry& registry) {
  registry.Add<CircleQManager>("CircleQManager", [](TypeBuilder<CircleQManager>& t) {
    // The names stand in the order of the enum's values, 0 then 1; keep both lists in step.
    t.Field("circleQuestionFormat", &CircleQManager::circleQuestionFormat, {"OneImage_TwoTexts", "OneText_TwoImages"});
    t.Field("horizontalContainernPrefab", &CircleQManager::horizontalContainernPrefab);
    t.Field("circleQuestionUIPrefab", &CircleQManager::circleQuestionUIPrefab);
    t.Field("verticalListTransform", &CircleQManager::verticalListTransform);
  });
}
