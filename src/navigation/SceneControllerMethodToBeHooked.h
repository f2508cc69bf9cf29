#pragma once
// The per-screen component that a screen's buttons are bound to: it forwards to the navigator
// and the sound manager, and switches the screen's reference resolution between portrait and
// landscape whenever the size of its node changes.
#include <string>

#include "platform/ComponentRegistry.h"
#include "platform/UIScaler.h"

class SceneControllerMethodToBeHooked : public platform::Component {
 public:
  platform::Ref<platform::UIScaler> canvasScaler;  // may be empty

  void GoBackScene();
  void LoadNewSceneAdditively(std::string sceneName);
  void PlayButtonClick();

  void OnCreated() override;
  void OnSizeChanged() override;
  static void Register(platform::ComponentRegistry& registry);

 private:
  void UpdateReferenceResolution();
};
