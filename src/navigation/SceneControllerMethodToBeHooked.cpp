/*
 * Passes a screen's button actions on to the shared navigator and sound manager, and refits the
 * canvas scaler when the size changes. The shared objects are looked up on each call, not stored,
 * so a button does nothing while they are absent.
 */
#include "navigation/SceneControllerMethodToBeHooked.h"

#include "navigation/SceneController.h"
#include "platform/World.h"
#include "sound/SoundManager.h"

using namespace platform;

// OnSizeChanged depends on this registration with the world.
void SceneControllerMethodToBeHooked::OnCreated() { GetWorld().WatchSizeChanges(*this); }

void SceneControllerMethodToBeHooked::OnSizeChanged() {
  // The only null check on the scaler: UpdateReferenceResolution uses it unchecked, so a new
  // caller must test it too.
  if (canvasScaler) UpdateReferenceResolution();
}

void SceneControllerMethodToBeHooked::UpdateReferenceResolution() {
  Vec2 screen = GetWorld().ScreenSize();
  // Orientation comes from the whole screen, not from this node. The comparison is strict, so a
  // square screen counts as landscape: 1080 by 2400 gives 1080 by 1920, while 1000 by 1000 gives
  // 1920 by 1080.
  bool portrait = screen.y > screen.x;
  canvasScaler->SetReferenceResolution(portrait ? Vec2{1080, 1920} : Vec2{1920, 1080});
}

void SceneControllerMethodToBeHooked::GoBackScene() {
  if (SceneController* nav = SceneController::Instance()) nav->GoBackScene();
}

void SceneControllerMethodToBeHooked::LoadNewSceneAdditively(std::string sceneName) {
  if (SceneController* nav = SceneController::Instance()) nav->LoadNewSceneAdditively(std::move(sceneName));
}

void SceneControllerMethodToBeHooked::PlayButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayUIClickSFX();
}

void SceneControllerMethodToBeHooked::Register(ComponentRegistry& registry) {
  registry.Add<SceneControllerMethodToBeHooked>(
      "SceneControllerMethodToBeHooked", [](TypeBuilder<SceneControllerMethodToBeHooked>& t) {
        t.Field("canvasScaler", &SceneControllerMethodToBeHooked::canvasScaler);
        t.Method("GoBackScene", &SceneControllerMethodToBeHooked::GoBackScene);
        t.Method("LoadNewSceneAdditively", &SceneControllerMethodToBeHooked::LoadNewSceneAdditively);
        t.Method("PlayButtonClick", &SceneControllerMethodToBeHooked::PlayButtonClick);
      });
}
