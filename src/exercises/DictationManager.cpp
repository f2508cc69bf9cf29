/*
 * Builds the dictation list from the lesson store's text when the component starts, then adjusts
 * the scroll content in a routine. Lines go two to a row through BuildRowsOfTwo, which calls
 * PlaceLine back for each place that holds a line. The row count gives one height, used both as
 * the list's own height and as the growth of its scroll content. The routine then works in a fixed
 * order, because the camera range depends on the fitted size and the fitting depends on the
 * growth.
 */
#include "exercises/DictationManager.h"

#include <utility>

#include "lesson/ExerciseFrame.h"
#include "lesson/SaveLoadLocalDB.h"
#include "platform/Clone.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/TextLabel.h"

using namespace platform;

void DictationManager::OnStarted() {
  SaveLoadLocalDB* store = SaveLoadLocalDB::Instance();
  if (!store) return;
  IterateTextFileAndLoadDictationQuestions(store->lessonDictationText);
}

void DictationManager::IterateTextFileAndLoadDictationQuestions(const TextResourcePtr& textsToDictate) {
  std::optional<QuestionLines> split = TakeQuestionLines(
      textsToDictate, "Please assign a LessonSheet (DictationQuestions) to the lessonDictationText variable in the Editor.",
      verticalListTransform, 2);
  if (!split) return;
  lines = split->lines;
  // Rows add to prefabCount instead of replacing it, so a further call sets a list height that
  // covers the earlier rows too. A row counts in full even when its second place is skipped.
  prefabCount += BuildRowsOfTwo(verticalListTransform, horizontalContainernPrefab, lines, true,
                                [&](Node& row, std::size_t line) { PlaceLine(&row, *split, line, textsToDictate); });
  // Three lines make two rows, so the height is 870 x 2 = 1740.
  float height = LayoutHeight(870, prefabCount);
  ChangeLayoutBoxHeight(verticalListTransform, height);
  StartRoutine(AddHeightToLayoutBox(ScrollContentOf(verticalListTransform), height));
}

void DictationManager::PlaceLine(Node* row, const QuestionLines& split, std::size_t index, const TextResourcePtr& file) {
  // innerLines is one member reused for each line, so the pieces must be read before the next
  // PlaceLine call overwrites them.
  innerLines = SplitPieces(split.lines[index], '-');
  CheckLinePieces("Dictation", file, split, index, innerLines, 2);
  Node* item = CloneTemplate(wordToDictateUIPrefab, row);
  // Both children are checked here because the lines below index them without a further test.
  if (!item || item->ChildCount() < 2) {
    Log::Error("The dictation item template needs a picture and a word label");
    return;
  }
  if (Image* picture = item->Child(0)->GetComponent<Image>()) picture->SetPicture(GetSpriteByName(PieceOr(innerLines, 0)));
  if (TextLabel* word = item->Child(1)->GetComponent<TextLabel>()) word->SetText(PieceOr(innerLines, 1));
}

// Runs on its own clock: a fixed second rather than the lesson store's turn-taking, since this
// screen has one section and its fitting must come after the growth.
Routine DictationManager::AddHeightToLayoutBox(NodeHandle node, float extra) {
  co_await WaitSeconds{1.0};
  // The handle is resolved only after the wait, since the node may go away during that second. A
  // missing box is logged, and the fitting below still runs.
  if (Node* box = node.Get())
    box->SetHeight(box->Height() + extra);
  else
    Log::Error("LayoutBox component not found!");
  co_await NextFrame{};
  AdjustContentHeight* fitting = adjustContentHeight.Get();
  if (fitting) fitting->AdjustContentHeightToNearestAllowedSize();
  CameraMovementController* camera = cameraMovementController.Get();
  // The target size is read after the fitting call above. Without a fitting component the camera
  // keeps its present range.
  if (camera && fitting)
    camera->cameraMoveRange = CameraRangeForScrollbarSize(fitting->TargetScrollbarSize(), camera->cameraMoveRange);
}

// Compares for exact equality and does not interpolate: 0.5f gives -9.08, while 0.55f lies between
// two entries and returns `current`.
float DictationManager::CameraRangeForScrollbarSize(float size, float current) {
  static const std::pair<float, float> kTable[] = {
      {0.1f, -81.8f}, {0.2f, -36.3f}, {0.3f, -21.15f}, {0.4f, -13.6f}, {0.5f, -9.08f},
      {0.6f, -5.98f}, {0.7f, -3.85f}, {0.8f, -2.238f}, {0.9f, -0.995f}, {1.0f, 0.0f}};
  for (auto [fitted, range] : kTable)
    if (size == fitted) return range;
  return current;
}

PicturePtr DictationManager::GetSpriteByName(const std::string& name) const { return FindCataloguePicture(name); }

void DictationManager::ChangeLayoutBoxHeight(NodeHandle node, float newHeight) { SetLayoutBoxHeight(node, newHeight); }

void DictationManager::Register(ComponentRegistry& registry) {
  registry.Add<DictationManager>("DictationManager", [](TypeBuilder<DictationManager>& t) {
    t.Field("horizontalContainernPrefab", &DictationManager::horizontalContainernPrefab);
    t.Field("wordToDictateUIPrefab", &DictationManager::wordToDictateUIPrefab);
    t.Field("verticalListTransform", &DictationManager::verticalListTransform);
    t.Field("adjustContentHeight", &DictationManager::adjustContentHeight);
    t.Field("cameraMovementController", &DictationManager::cameraMovementController);
  });
}
