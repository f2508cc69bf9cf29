/*
 * Builds one picture question per lesson line, cloning as many choices as the line has, and judges
 * the taps. BuildQuestion leaves the split pieces in two members, which AddChoice and the loader's
 * error report read before the next line replaces them. The choices are cloned in line order,
 * right one first, and a routine started for each question then mixes them. Judging rests on the
 * choice node's name, set while the choice is built.
 */
#include "exercises/MCQPicturesManager.h"

#include <algorithm>

#include "lesson/ExerciseFrame.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Button.h"
#include "platform/Clone.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "sound/SoundManager.h"

using namespace platform;

void MCQPicturesManager::OnStarted() {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return;
  IterateTextFileAndLoadPictureMCQQuestion(store->lessonPictureMCQQuestionText);
}

void MCQPicturesManager::IterateTextFileAndLoadPictureMCQQuestion(const TextResourcePtr& questionsText) {
  std::optional<QuestionLines> split = TakeQuestionLines(
      questionsText, "Please assign a LessonSheet to the questionsText variable in the Editor.", verticalListTransform, 2);
  if (!split) return;
  lines = split->lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool complete = true;
    BuildQuestion(lines[i], complete);
    // The picture part counts as one piece at most, and the question and its choices are added to
    // it. For "cat>Which animal" that is 1 + 1, so the error says 2 of 3.
    if (!complete)
      LogIncompleteLine("Picture multiple choice", questionsText->name, split->lineNumbers[i], 3,
                        std::min<std::size_t>(ImagePlusTextLines.size(), 1) + questionPlusChoicesLines.size());
  }
  int n = static_cast<int>(lines.size());
  // The two heights differ in their margin: three questions give the list 410 x 3 + 90 = 1320 and
  // grow the scroll content by 410 x 3 + 75 = 1305.
  ChangeLayoutBoxHeight(verticalListTransform, LayoutHeight(410, n, 90));
  StartScrollContentGrowth(*this, verticalListTransform, LayoutHeight(410, n, 75));
}

// A complete line has a picture piece, a question and a right choice (wrong choices may be any
// number); an incomplete one is reported by the caller and shows what there is.
void MCQPicturesManager::BuildQuestion(const std::string& line, bool& complete) {
  // Cutting at '>' first keeps a hyphen inside the picture name, as just the part after it is cut
  // at '-'.
  ImagePlusTextLines = SplitPieces(line, '>');
  questionPlusChoicesLines = SplitPieces(PieceOr(ImagePlusTextLines, 1), '-');
  // Set before the early returns below, so the caller's report depends on the line alone and not
  // on whether the nodes could be built.
  complete = ImagePlusTextLines.size() >= 2 && questionPlusChoicesLines.size() >= 2;
  Node* list = verticalListTransform.Get();
  if (!list) {
    Log::Error("LayoutBox component not found!");
    return;
  }
  Node* clone = CloneTemplate(MCQwithPictures_Prefab, list);
  MCQPicturesPrefab* q = clone ? clone->GetComponent<MCQPicturesPrefab>() : nullptr;
  if (!q) {
    Log::Error("The picture question template has no MCQPicturesPrefab component");
    return;
  }
  const std::string& picture = PieceOr(ImagePlusTextLines, 0);
  if (Image* image = q->imageOfquestion.Get()) {
    // Exactly one space removes the image node. An empty piece is not a space, so it goes to the
    // catalogue lookup like a name.
    if (picture == " ")
      image->GetNode().Remove();
    else
      image->SetPicture(FindCataloguePicture(picture));
  }
  for (const std::string& piece : questionPlusChoicesLines) {
    if (piece == questionPlusChoicesLines[0]) {
      if (TextLabel* asked = q->askedQuestion.Get()) asked->SetText(piece);
    } else {
      AddChoice(*q, piece);
    }
  }
  StartRoutine(RandomizeChildrenOfUI(q));
}

// Expects a piece that differs from the question text. Such a piece can't be entry 0, so the list
// has at least two entries and reading entry 1 below is within range.
void MCQPicturesManager::AddChoice(MCQPicturesPrefab& q, const std::string& piece) {
  Node* container = q.verticalChoices.Get();
  Node* choice = container ? CloneTemplate(choiceOfMCQ_Prefab, container) : nullptr;
  if (!choice) {
    Log::Error("The picture question has no choice container or no choice template");
    return;
  }
  if (TextLabel* label = choice->GetComponentInChildren<TextLabel>(true)) label->SetText("- " + piece);
  // The label shows the text with "- " before it, while the name is the bare piece or "correct";
  // judging reads the name.
  choice->SetName(piece == questionPlusChoicesLines[1] ? "correct" : piece);
  if (Button* b = choice->GetComponentInChildren<Button>(true)) {
    b->onClick.AddListener([self = Ref<MCQPicturesManager>(this), question = Ref<MCQPicturesPrefab>(&q),
                            node = choice->Handle()] {
      if (self && question) self->CorrectMyAnswer(node, question.Get());
    });
  }
}

Routine MCQPicturesManager::RandomizeChildrenOfUI(MCQPicturesPrefab* q) {
  // q is a raw pointer and may be stale after the wait, so a reference is taken while it is still
  // valid.
  Ref<MCQPicturesPrefab> question(q);
  Node* choices = q->verticalChoices.Get();
  if (!choices) co_return;
  NodeHandle container = choices->Handle();
  int c = static_cast<int>(choices->ChildCount());
  // With two choices, moving the first to index 0 keeps the order and moving it to index 1 swaps
  // them, so no queue is needed.
  if (c == 2) {
    choices->Child(0)->SetSiblingIndex(Random::Range(0, 2));
    co_return;
  }
  randomQ.emplace();
  co_await NextFrame{};
  choices = container.Get();
  if (!question || !choices || !randomQ) co_return;
  // There is no wait between filling and emptying the queue. Each shuffle takes out the c numbers
  // it put in, so the next one waiting on the same queue finds it empty, even if its own count
  // differs.
  while (static_cast<int>(randomQ->size()) < c) {
    int r = Random::Range(0, c);
    if (std::find(randomQ->begin(), randomQ->end(), r) == randomQ->end()) randomQ->push_back(r);
  }
  for (int i = 0; i < c; ++i) {
    int to = randomQ->front();
    randomQ->pop_front();
    // The child is looked up after the earlier moves, so i is a current place and not an original
    // one. With A B C and the queue 2, 0, 1, the order goes B C A, then C B A, then C A B: A moves
    // twice and B is never picked.
    if (static_cast<std::size_t>(i) < choices->ChildCount()) choices->Child(static_cast<std::size_t>(i))->SetSiblingIndex(to);
  }
}

void MCQPicturesManager::CorrectMyAnswer(NodeHandle obj, MCQPicturesPrefab* q) {
  Node* tapped = obj.Get();
  if (!tapped || !q) return;
  bool right = tapped->Name() == "correct";
  // Each question has one mark of each kind. Showing one and hiding the other leaves a single mark
  // visible, however often the player changes the answer.
  Node* shown = (right ? q->correctSign : q->wrongSign).Get();
  Node* hidden = (right ? q->wrongSign : q->correctSign).Get();
  if (shown) {
    shown->SetActive(true);
    shown->SetParent(tapped, true);
  }
  if (hidden) hidden->SetActive(false);
  if (SoundManager* sound = SoundManager::Instance()) {
    if (right)
      sound->PlayCorrectAnswerSFX();
    else
      sound->PlayWrongAnswerSFX();
  }
}

void MCQPicturesManager::ChangeLayoutBoxHeight(NodeHandle layoutBox, float newHeight) {
  SetLayoutBoxHeight(layoutBox, newHeight);
}

// The split pieces and the queue are not registered, since they are filled while the screen is
// being built.
void MCQPicturesManager::Register(ComponentRegistry& registry) {
  registry.Add<MCQPicturesManager>("MCQPicturesManager", [](TypeBuilder<MCQPicturesManager>& t) {
    t.Field("MCQwithPictures_Prefab", &MCQPicturesManager::MCQwithPictures_Prefab);
    t.Field("choiceOfMCQ_Prefab", &MCQPicturesManager::choiceOfMCQ_Prefab);
    t.Field("verticalListTransform", &MCQPicturesManager::verticalListTransform);
  });
}
