#pragma once
// The circling screens: two questions per row, each a prompt and two options, the right option
// named "correct". OneImage_TwoTexts: "picture-right text-wrong text"; OneText_TwoImages:
// "text-right picture-wrong picture". Each question shows its right option first or second at
// random; a tap circles the tapped option (the other loses its circle) and plays the sound.
//
// A line with fewer than three pieces is still built, its missing pieces empty, and one error
// names its file line.
#include <string>
#include <vector>

#include "lesson/QuestionLines.h"
#include "platform/ComponentRegistry.h"

enum class CircleQuestionFormat { OneImage_TwoTexts = 0, OneText_TwoImages = 1 };

class CircleQManager : public platform::Component {
 public:
  CircleQuestionFormat circleQuestionFormat = CircleQuestionFormat::OneImage_TwoTexts;
  platform::Template horizontalContainernPrefab;
  platform::Template circleQuestionUIPrefab;
  platform::NodeHandle verticalListTransform;
  std::vector<std::string> lines;
  std::vector<std::string> innerLines;
  int prefabCount = 0;

  void IterateTextFileAndLoadCircleQuestions(const platform::TextResourcePtr& questionsText,
                                             CircleQuestionFormat format);
  void RandomizeTexts(platform::Node* q);
  void CorrectMyAnswer(platform::NodeHandle objTrans_1, platform::NodeHandle objTrans_2);
  void ChangeLayoutBoxHeight(platform::NodeHandle layoutBox, float newHeight);

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  platform::PicturePtr GetSpriteByName(const std::string& name) const;
  void BuildQuestion(platform::Node* row, const QuestionLines& split, std::size_t index,
                     const platform::TextResourcePtr& file);
};
