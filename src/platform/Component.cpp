/*
 * Passes a component's routine and delayed-call requests to its world, naming the component itself
 * as the one they belong to. The world is found through the node, so these calls need an attached
 * component.
 */
#include "platform/Component.h"

#include "platform/ComponentRegistry.h"
#include "platform/World.h"

namespace platform {

Component::~Component() = default;

World& Component::GetWorld() const { return node_->GetWorld(); }

const ComponentType* Component::Type() const {
  // Unlike GetWorld, this can be asked before the component is attached.
  if (!node_) return nullptr;
  return node_->GetWorld().Registry().FindByTypeId(typeid(*this));
}

int Component::StartRoutine(Routine routine) { return GetWorld().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(int id) { GetWorld().StopRoutine(*this, id); }
void Component::StopAllRoutines() { GetWorld().StopAllRoutines(*this); }
int Component::RunningRoutineCount() const { return GetWorld().RunningRoutineCount(*this); }
void Component::Invoke(const std::string& method, float delay) { GetWorld().InvokeLater(*this, method, delay); }

}  // namespace platform
