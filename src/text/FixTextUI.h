#pragma once
// Fixes its label's Arabic text (RtlTextFixer) each time its node becomes active: code that
// fills the label while the node is inactive gets the text shown shaped once the node shows.
// Activating the node again without new text fixes the already fixed text again.
#include "platform/ComponentRegistry.h"

class FixTextUI : public platform::Component {
 public:
  void OnEnabled() override;
  static void Register(platform::ComponentRegistry& registry);
};

// Replaces the text of the label on `fixer`'s node by its fixed form; logs when there is none.
void FixLabelOnNodeOf(platform::Component& fixer, const char* fixerName);
