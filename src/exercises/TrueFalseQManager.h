#pragma once
// The true-or-false screen: two questions per row, each "picture-sentence-T|F". The sign that
// matches the marker is named "correct" (neither, for any other marker, so both are wrong); the
// true sign always stays first. A tap circles the tapped sign in green when it is right and in
// red when it is wrong, hides the other sign's circle, and plays the matching sound.
//
// A line with fewer than three pieces is still built, its missing pieces empty (so it has no
// right sign), and one error names its file line.
#include <string>
#include <vector>

#include "lesson/QuestionLines.h"
#include "platform/ComponentRegistry.h"

class TrueFalseQManager : public platform::Component {
 public:
  platform::Template horizontalContainernPrefab;
  platform::Template circleTrueFalseQuestionUIPrefab;
  platform::NodeHandle verticalListTransform;
  std::vector<std::string> lines;
  std::vector<std::string> innerLines;
  int prefabCount = 0;

  static constexpr platform::Color kRightCircle{0, 1, 0, 1};
  static constexpr platform::Color kWrongCircle{1, 0, 0, 1};

  void IterateTextFileAndLoadCircleTrueFalseQuestions(const platform::TextResourcePtr& questionsText);
  void CorrectMyAnswer(platform::NodeHandle objTrans_1, platform::NodeHandle objTrans_2);
  void ChangeLayoutBoxHeight(platform::NodeHandle layoutBox, float newHeight);

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  void BuildQuestion(platform::Node* row, const QuestionLines& split, std::size_t index,
                     const platform::TextResourcePtr& file);
};
