#pragma once
// The picture multiple-choice screen: one question per line, "picture>question-right-wrong-...".
// A picture piece of exactly one space means no picture. Choices are told apart by their text:
// a piece equal to the question text is the question, never a choice, and every piece equal to
// the right choice's text is a right choice. Each question's choices are shuffled by a deferred
// routine (two choices at once); a tap moves the question's right or wrong mark to the choice.
//
// A line without a question part (no ">" piece after the picture) or without a right choice is
// still built, its missing pieces empty, and one error names its file line.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "exercises/MCQPicturesPrefab.h"
#include "lesson/QuestionLines.h"
#include "platform/ComponentRegistry.h"

class MCQPicturesManager : public platform::Component {
 public:
  platform::Template MCQwithPictures_Prefab;
  platform::Template choiceOfMCQ_Prefab;
  platform::NodeHandle verticalListTransform;
  std::vector<std::string> lines;
  std::vector<std::string> ImagePlusTextLines;
  std::vector<std::string> questionPlusChoicesLines;
  // None until the first shuffle of more or fewer than two choices makes one; every such
  // shuffle replaces it, so the shuffles that wait in one frame share the last queue.
  std::optional<std::deque<int>> randomQ;

  void IterateTextFileAndLoadPictureMCQQuestion(const platform::TextResourcePtr& questionsText);
  platform::Routine RandomizeChildrenOfUI(MCQPicturesPrefab* q);
  void CorrectMyAnswer(platform::NodeHandle obj, MCQPicturesPrefab* q);
  void ChangeLayoutBoxHeight(platform::NodeHandle layoutBox, float newHeight);

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  void BuildQuestion(const std::string& line, bool& complete);
  void AddChoice(MCQPicturesPrefab& q, const std::string& piece);
};
