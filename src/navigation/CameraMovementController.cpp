/*
 * Turns scroll positions into a camera height. The camera is fetched at start and forgotten on
 * removal, and scroll events outside that span are ignored.
 */
#include "navigation/CameraMovementController.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/ScrollView.h"
#include "platform/World.h"

using namespace platform;

void CameraMovementController::OnStarted() {
  _cam = &GetWorld().MainCamera();
  _cam->orthographic = true;
}

void CameraMovementController::OnRemoved() {
  if (_cam) _cam->orthographic = false;
  _cam = nullptr;
}

void CameraMovementController::OnScrollValueChanged(Vec2 scrollPosition) {
  if (!_cam) return;
  // Clamped so that scrolling past either end cannot push the camera beyond its range. With y =
  // 0.25 and a range of -0.05, t is 0.75 and the height -0.0375.
  float t = 1 - std::clamp(scrollPosition.y, 0.0f, 1.0f);
  // The upper bound of 0 means a positive cameraMoveRange leaves the camera at height 0.
  float p = std::clamp(t * cameraMoveRange, -100.0f, 0.0f);
  _cam->position.y = p;
}

void CameraMovementController::Register(ComponentRegistry& registry) {
  registry.Add<CameraMovementController>("CameraMovementController", [](TypeBuilder<CameraMovementController>& t) {
    t.Field("_scrollRect", &CameraMovementController::_scrollRect);
    t.Field("cameraMoveRange", &CameraMovementController::cameraMoveRange);
    t.Method("OnScrollValueChanged", &CameraMovementController::OnScrollValueChanged);
  });
}
