#pragma once
// Fixes its label's Arabic text (RtlTextFixer) once, when it starts.
#include "platform/ComponentRegistry.h"

class FixTextUIOnStart : public platform::Component {
 public:
  void OnStarted() override;
  static void Register(platform::ComponentRegistry& registry);
};
