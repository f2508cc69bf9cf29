/*
 * Passes one registry to the static Register of each component class included here, so a single
 * call makes the whole set known. Each class describes itself, as CircleQManager does with its
 * name and its fields, and nothing is stored here. The call belongs between creating the world and
 * loading its first scene, which is the order main and the render benchmark follow.
 */
#include "app/AppComponents.h"

#include "exercises/CircleQManager.h"
#include "exercises/DictationManager.h"
#include "exercises/MCQManager.h"
#include "exercises/MCQPicturesManager.h"
#include "exercises/MCQPicturesPrefab.h"
#include "exercises/TrueFalseQManager.h"
#include "exercises/Question.h"
#include "lesson/SaveLoadLocalDB.h"
#include "navigation/AdjustContentHeight.h"
#include "navigation/CameraMovementController.h"
#include "navigation/RenderModeController.h"
#include "navigation/SceneController.h"
#include "navigation/SceneControllerMethodToBeHooked.h"
#include "navigation/UIAdjustment.h"
#include "platform/ComponentRegistry.h"
#include "sound/SoundManager.h"
#include "text/ChangeTextMeshTextOnStart.h"
#include "text/FixText3DUI.h"
#include "text/FixTextUI.h"
#include "text/FixTextUIOnStart.h"
#include "vocabulary/DataBaseManager.h"
#include "vocabulary/ExampleSentenceManager.h"

// A new component needs its include above and a line here; without the line its own Register is
// not run from this function.
void RegisterAppComponents(platform::ComponentRegistry& registry) {
  SaveLoadLocalDB::Register(registry);
  SoundManager::Register(registry);
  Question::Register(registry);
  MCQManager::Register(registry);
  SceneController::Register(registry);
  SceneControllerMethodToBeHooked::Register(registry);
  MCQPicturesPrefab::Register(registry);
  MCQPicturesManager::Register(registry);
  CircleQManager::Register(registry);
  TrueFalseQManager::Register(registry);
  DictationManager::Register(registry);
  RenderModeController::Register(registry);
  UIAdjustment::Register(registry);
  AdjustContentHeight::Register(registry);
  CameraMovementController::Register(registry);
  FixTextUI::Register(registry);
  FixTextUIOnStart::Register(registry);
  FixText3DUI::Register(registry);
  ChangeTextMeshTextOnStart::Register(registry);
  ExampleSentenceManager::Register(registry);
  DataBaseManager::Register(registry);
}
