#pragma once
// The vocabulary screen: one row per word of the lesson's word list file (English and Arabic),
// built once the lesson store's sound archive is there. Tapping a row plays the word, fills
// and shows the example sentence panel, scrolls toward the row and underlines it.
//
// The component sits on the list node; the screen needs, from the list outward: the list (a
// vertical layout), its parent (a container holding the list among other elements), the
// scroll content, the viewport, the scroll view (with a vertical scroll bar), and one node
// tagged "underLine". The row template's root is a button; child 1 is the English label,
// child 2 the Arabic one.
//
// The word list file is `db` when the design names one; otherwise the lesson store's
// `lessonVocabularyDataBase` (set by the lesson's button with SetLessonVocabularyDataBase), so
// one vocabulary screen serves every lesson.
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/ScrollView.h"
#include "vocabulary/ExampleSentenceManager.h"
#include "vocabulary/Word.h"

class DataBaseManager : public platform::Component {
 public:
  float heightOfLeftOutItems = 0;
  platform::Ref<platform::ScrollBar> scrollbar;
  platform::NodeHandle underLine;
  platform::Template prefabUI;
  platform::Ref<ExampleSentenceManager> exampleSentenceManager;
  platform::NodeHandle verticalListTransform;
  platform::TextResourcePtr db;
  std::vector<vocabulary::Word> wordList;

  // Builds every row; the number of words (0 without a word list file).
  int LoadDataBase();
  platform::PicturePtr GetSpriteByName(const std::string& name) const;
  void ChangeLayoutBoxHeight(platform::NodeHandle node, float newHeight);
  void AdjustContentHeight(platform::NodeHandle node, float extra);
  void CalculateNormalizedPositionToMoveScrollBar(platform::NodeHandle parent, platform::NodeHandle upToElement);
  // The height above a row, the row's own share included.
  float GetPreviousElementsHeight(platform::NodeHandle parent, platform::NodeHandle upToElement) const;

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  // What a row's tap needs; kept by the row's click listener.
  struct Row {
    vocabulary::Word word;
    platform::NodeHandle node;
    platform::ClipPtr wordClip;
    platform::ClipPtr exampleClip;
  };
  platform::Routine StartUp();
  void BuildRow(const vocabulary::Word& word);
  void OnRowTapped(const Row& row);
  void MoveUnderLineAfter(platform::Node& row);
};
