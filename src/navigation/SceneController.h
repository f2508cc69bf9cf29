#pragma once
// The single, screen-independent navigator: loads and unloads scenes by name, watches the back
// key, offers the close panel at the bottom of the stack, and quits the app.
#include <string>

#include "platform/ComponentRegistry.h"

class SceneController : public platform::Component {
 public:
  platform::NodeHandle closePanelObj;

  static SceneController* Instance() { return instance_.Get(); }

  void LoadNewScene(std::string sceneName);
  void LoadNewSceneAdditively(std::string sceneName);
  void UnLoadNewScene(std::string sceneName);
  void GoBackScene();
  void PlayButtonClick();
  void CloseApp();

  void OnCreated() override;
  void Update() override;  // the back key
  static void Register(platform::ComponentRegistry& registry);

 private:
  bool duplicate_ = false;
  static platform::Ref<SceneController> instance_;
};
