#pragma once
// Moves the main camera with a list's scroll position: at the top (y = 1) the camera stands at
// height 0, at the bottom at cameraMoveRange (never below -100), linearly in between. The
// screen design connects OnScrollValueChanged to the scroll view's position change. The camera
// is orthographic while the controller lives and perspective again once it is gone.
#include "platform/ComponentRegistry.h"
#include "platform/Math.h"

namespace platform {
class Camera;
class ScrollView;
}  // namespace platform

class CameraMovementController : public platform::Component {
 public:
  platform::Camera* _cam = nullptr;
  platform::Ref<platform::ScrollView> _scrollRect;  // not used by the code
  float cameraMoveRange = -0.05f;

  void OnScrollValueChanged(platform::Vec2 scrollPosition);

  void OnStarted() override;
  void OnRemoved() override;
  static void Register(platform::ComponentRegistry& registry);
};
