#pragma once
// The dictation screen: the lesson's words to write down, two items (a picture with its word)
// to a row from lines "picture-word"; a second line of a row that is exactly "skip" leaves its
// place empty. After building, the screen grows its scroll content itself, a second later, by
// the rows' height, then fits the content to an allowed scroll bar size and sets how far the
// main camera travels over the list from that size.
//
// A line with fewer than two pieces (a "skip" in a first place too) is still built, its missing
// pieces empty, and one error names its file line.
#include <string>
#include <vector>

#include "lesson/QuestionLines.h"
#include "navigation/AdjustContentHeight.h"
#include "navigation/CameraMovementController.h"
#include "platform/ComponentRegistry.h"

class DictationManager : public platform::Component {
 public:
  std::vector<std::string> lines;
  std::vector<std::string> innerLines;
  platform::Template horizontalContainernPrefab;
  platform::Template wordToDictateUIPrefab;
  platform::NodeHandle verticalListTransform;
  platform::Ref<AdjustContentHeight> adjustContentHeight;
  platform::Ref<CameraMovementController> cameraMovementController;
  int prefabCount = 0;

  void IterateTextFileAndLoadDictationQuestions(const platform::TextResourcePtr& textsToDictate);
  void ChangeLayoutBoxHeight(platform::NodeHandle node, float newHeight);
  platform::Routine AddHeightToLayoutBox(platform::NodeHandle node, float extra);
  // The camera travel for a fitted scroll bar size; `current` for a size not in the table.
  static float CameraRangeForScrollbarSize(float size, float current);

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  platform::PicturePtr GetSpriteByName(const std::string& name) const;
  void PlaceLine(platform::Node* row, const QuestionLines& split, std::size_t index,
                 const platform::TextResourcePtr& file);
};
