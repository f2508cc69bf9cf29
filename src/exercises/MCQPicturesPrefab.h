#pragma once
// The component on the root of a picture multiple-choice question: its question label, the
// container its choices are cloned into, its picture, and its two marks (hidden in the
// template; they move under whichever choice was tapped last).
#include "platform/ComponentRegistry.h"
#include "platform/Graphic.h"
#include "platform/TextLabel.h"

class MCQPicturesPrefab : public platform::Component {
 public:
  platform::Ref<platform::TextLabel> askedQuestion;
  platform::NodeHandle verticalChoices;
  platform::Ref<platform::Image> imageOfquestion;
  platform::NodeHandle correctSign;
  platform::NodeHandle wrongSign;

  static void Register(platform::ComponentRegistry& registry) {
    registry.Add<MCQPicturesPrefab>("MCQPicturesPrefab", [](platform::TypeBuilder<MCQPicturesPrefab>& t) {
      t.Field("askedQuestion", &MCQPicturesPrefab::askedQuestion);
      t.Field("verticalChoices", &MCQPicturesPrefab::verticalChoices);
      t.Field("imageOfquestion", &MCQPicturesPrefab::imageOfquestion);
      t.Field("correctSign", &MCQPicturesPrefab::correctSign);
      t.Field("wrongSign", &MCQPicturesPrefab::wrongSign);
    });
  }
};
