#pragma once
// The multiple-choice screen: one question per group of four lines (question, right choice,
// two wrong choices), the three choices shuffled, every tap judged by the choice node's name.
//
// A last group with fewer than four lines still becomes a question, its missing choices empty,
// and one error names the file line where the group starts; heights count it as a question.
#include <deque>
#include <string>
#include <vector>

#include "exercises/Question.h"
#include "platform/ComponentRegistry.h"

class MCQManager : public platform::Component {
 public:
  platform::Template questionUIPrefab;
  platform::NodeHandle verticalListTransform;
  std::vector<std::string> lines;
  std::deque<int> randomQ;  // positions drawn for the shuffle; a left-over carries to the next question

  void IterateTextFileAndLoadQuestions(const platform::TextResourcePtr& questionsText);
  void RandomizeChildrenOfUI(Question* q);
  void CorrectMyAnswer(platform::NodeHandle obj);
  void ChangeLayoutBoxHeight(platform::NodeHandle layoutBox, float newHeight);

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  void BuildQuestion(std::size_t k);
};
