#pragma once
// Sizes a scroll view from a guide node: when it starts, the scroll view (rectToAdjust) takes
// the guide's height, less 200 when fitting for another resolution. When created (and not
// fitting for another resolution) it also resets the scroll content to AdjustmentValue high.
// isDebug switches the whole component off.
#include "platform/ComponentRegistry.h"

class UIAdjustment : public platform::Component {
 public:
  platform::NodeHandle rectToAdjust;
  platform::NodeHandle guideHeight;
  bool isDebug = false;
  bool isAdjustingForDifferentResolution = false;
  int AdjustmentValue = 40;

  void OnCreated() override;
  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);
};
