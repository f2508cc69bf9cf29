#pragma once
// Fixes the Arabic text (RtlTextFixer) of a label placed in the world (under a world-space
// canvas) rather than in a screen's UI tree, once, when it starts.
#include "platform/ComponentRegistry.h"

class FixText3DUI : public platform::Component {
 public:
  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);
};
