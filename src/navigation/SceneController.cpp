/*
 * Routes scene changes to the world's scene manager and keeps a single navigator across them. The
 * first instance registers itself in OnCreated, and a later one marks itself as a duplicate and
 * removes its node. Each update checks the back key, which either closes the last scene in the
 * list or shows the close panel; GoBackScene is the button route and adds a click sound.
 */
#include "navigation/SceneController.h"

#include "platform/EventSystem.h"
#include "platform/Node.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "sound/SoundManager.h"

using namespace platform;

Ref<SceneController> SceneController::instance_;

void SceneController::OnCreated() {
  if (instance_.Get() && instance_.Get() != this) {
    duplicate_ = true;
    GetNode().Remove();
    return;
  }
  instance_ = Ref<SceneController>(this);
  // Without this, a non-additive load could take the navigator away with the scene it was created
  // in.
  GetWorld().KeepAcrossScenes(GetNode());
}

void SceneController::Update() {
  // The duplicate test keeps a second navigator from answering the same key press if it is still
  // updated after asking for its removal.
  if (duplicate_ || !GetWorld().Events().BackKeyDown()) return;
  SceneManager& scenes = GetWorld().Scenes();
  int n = scenes.Count();
  // With one or two scenes loaded the key offers the close panel instead of unloading; with three,
  // the scene at index 2 is unloaded.
  if (n <= 2) {
    if (Node* panel = closePanelObj.Get()) panel->SetActive(true);
  } else {
    UnLoadNewScene(scenes.NameAt(n - 1));
  }
}

void SceneController::LoadNewScene(std::string sceneName) { GetWorld().Scenes().Load(sceneName, false); }

void SceneController::LoadNewSceneAdditively(std::string sceneName) { GetWorld().Scenes().Load(sceneName, true); }

void SceneController::UnLoadNewScene(std::string sceneName) { GetWorld().Scenes().Unload(sceneName); }

void SceneController::GoBackScene() {
  PlayButtonClick();
  SceneManager& scenes = GetWorld().Scenes();
  int n = scenes.Count();
  // The count is checked first because an empty list would make the index -1.
  if (n > 0) UnLoadNewScene(scenes.NameAt(n - 1));
}

void SceneController::PlayButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIClickSFX();
}

void SceneController::CloseApp() { GetWorld().RequestQuit(); }

void SceneController::Register(ComponentRegistry& registry) {
  registry.Add<SceneController>("SceneController", [](TypeBuilder<SceneController>& t) {
    t.Field("closePanelObj", &SceneController::closePanelObj);
    t.Method("LoadNewScene", &SceneController::LoadNewScene);
    t.Method("LoadNewSceneAdditively", &SceneController::LoadNewSceneAdditively);
    t.Method("UnLoadNewScene", &SceneController::UnLoadNewScene);
    t.Method("GoBackScene", &SceneController::GoBackScene);
    t.Method("PlayButtonClick", &SceneController::PlayButtonClick);
    t.Method("CloseApp", &SceneController::CloseApp);
  });
}
