/*
 * Runs the shared label fix on its own node at start.
 */
#include "text/FixText3DUI.h"

#include "text/FixTextUI.h"

void FixText3DUI::OnStarted() { FixLabelOnNodeOf(*this, "FixText3DUI"); }

void FixText3DUI::Register(platform::ComponentRegistry& registry) { registry.Add<FixText3DUI>("FixText3DUI"); }
