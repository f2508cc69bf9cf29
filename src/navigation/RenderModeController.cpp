#include "navigation/RenderModeController.h"

#include "platform/Node.h"
#include "platform/UIScaler.h"

using namespace platform;

// The engine's through-camera canvases always use the world's main camera, so switching the
// mode is all that "give it the main camera" takes.
void RenderModeController::OnCreated() {
  if (GetNode().Tag() != kCameraCanvasTag) return;
  if (UIScaler* scaler = GetNode().GetComponent<UIScaler>()) scaler->renderMode = RenderMode::ThroughCamera;
}

void RenderModeController::Register(ComponentRegistry& registry) {
  registry.Add<RenderModeController>("RenderModeController");
}
