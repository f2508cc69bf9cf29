#include "app/AppComponents.h"

#include "exercises/MCQManager.h"
#include "exercises/Question.h"
#include "lesson/SaveLoadLocalDB.h"
#include "navigation/SceneController.h"
#include "navigation/SceneControllerMethodToBeHooked.h"
#include "platform/ComponentRegistry.h"
#include "sound/SoundManager.h"

void RegisterAppComponents(platform::ComponentRegistry& registry) {
  SaveLoadLocalDB::Register(registry);
  SoundManager::Register(registry);
  Question::Register(registry);
  MCQManager::Register(registry);
  SceneController::Register(registry);
  SceneControllerMethodToBeHooked::Register(registry);
}
