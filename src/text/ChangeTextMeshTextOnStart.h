#pragma once
// Shows the exercise screen's title from the lesson store (questionSceneTitle) in `textMesh`,
// once, when it starts. The title is shown as stored, not fixed.
#include "platform/ComponentRegistry.h"
#include "platform/TextLabel.h"

class ChangeTextMeshTextOnStart : public platform::Component {
 public:
  platform::Ref<platform::TextLabel> textMesh;

  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);
};
