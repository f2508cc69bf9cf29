#pragma once
// Scales a root canvas from its reference resolution (the design size) to the screen: the
// whole reference box always fits (scale = the smaller of the two ratios), and the canvas is
// as large as the screen in reference units, so no part of the screen is left unused.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

enum class RenderMode { ScreenOverlay, ThroughCamera };

class UIScaler : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortOrder = 0;  // canvases with a higher order draw on top
  RenderMode renderMode = RenderMode::ScreenOverlay;

  void SetReferenceResolution(Vec2 r);
  float ScaleFactor() const;
  void Apply();  // sets the root's size and scale for the current screen
  void OnCreated() override { Apply(); }
};

}  // namespace platform
