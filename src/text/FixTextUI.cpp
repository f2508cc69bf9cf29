/*
 * Holds the label fix that the fixer components share. It reads the label's current text and
 * writes the fixed form back in place, so the unfixed text is not kept.
 */
#include "text/FixTextUI.h"

#include "platform/Log.h"
#include "platform/NodePath.h"
#include "platform/TextLabel.h"
#include "text/RtlTextFixer.h"

using namespace platform;

void FixLabelOnNodeOf(Component& fixer, const char* fixerName) {
  TextLabel* label = fixer.GetNode().GetComponent<TextLabel>();
  if (!label) {
    Log::Error(std::string(fixerName) + " on " + PathOf(fixer.GetNode()) + " has no text label to fix");
    return;
  }
  label->SetText(RtlTextFixer::GetFixedText(label->Text()));
}

void FixTextUI::OnEnabled() { FixLabelOnNodeOf(*this, "FixTextUI"); }

void FixTextUI::Register(ComponentRegistry& registry) { registry.Add<FixTextUI>("FixTextUI"); }
