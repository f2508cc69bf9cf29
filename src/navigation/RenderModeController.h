#pragma once
// Makes the UI tree on its node draw through the main camera when the node is tagged
// "ScreenSpaceCameraCanvas"; any other tag leaves the tree drawn over everything.
#include "platform/ComponentRegistry.h"

class RenderModeController : public platform::Component {
 public:
  static constexpr const char* kCameraCanvasTag = "ScreenSpaceCameraCanvas";
  void OnCreated() override;
  static void Register(platform::ComponentRegistry& registry);
};
