#pragma once
// The component on the root of a multiple-choice question: its question label and its three
// choice labels, in template order (entry 0 gets the right answer).
#include <vector>

#include "platform/ComponentRegistry.h"
#include "platform/TextLabel.h"

class Question : public platform::Component {
 public:
  platform::Ref<platform::TextLabel> askedQuestion;
  std::vector<platform::Ref<platform::TextLabel>> Choices = std::vector<platform::Ref<platform::TextLabel>>(3);

  static void Register(platform::ComponentRegistry& registry) {
    registry.Add<Question>("Question", [](platform::TypeBuilder<Question>& t) {
      t.Field("askedQuestion", &Question::askedQuestion);
      t.Field("Choices", &Question::Choices);
    });
  }
};
