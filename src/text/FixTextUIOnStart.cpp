/*
 * Runs the shared label fix at start, not on each activation like FixTextUI.
 */
#include "text/FixTextUIOnStart.h"

#include "text/FixTextUI.h"

void FixTextUIOnStart::OnStarted() { FixLabelOnNodeOf(*this, "FixTextUIOnStart"); }

void FixTextUIOnStart::Register(platform::ComponentRegistry& registry) { registry.Add<FixTextUIOnStart>("FixTextUIOnStart"); }
