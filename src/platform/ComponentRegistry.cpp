/*
 * Answers lookups by name or by C++ type, with null for an unknown one, and runs an event's bound
 * calls by finding each operation by name at call time.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/NodePath.h"

namespace platform {

const FieldInfo* ComponentType::FindField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* ComponentType::FindMethod(const std::string& n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByTypeId(const std::type_info& id) const {
  auto it = byType_.find(std::type_index(id));
  return it == byType_.end() ? nullptr : it->second;
}

void UiEventBase::InvokePersistent(const MethodArg& eventValue) const {
  // Walks a copy, so an operation that changes this event's calls while it runs does not disturb
  // the loop.
  auto calls = persistent;
  for (auto& call : calls) {
    Component* target = call.target.Get();
    if (!target) {
      Log::Error("The target of a bound call to " + call.method + " is gone");
      continue;
    }
    const ComponentType* type = target->Type();
    const MethodInfo* m = type ? type->FindMethod(call.method) : nullptr;
    if (!m) {
      Log::Error("No operation " + call.method + " on " + PathOf(target->GetNode()));
      continue;
    }
    World& world = target->GetWorld();
    // The label joins type and operation, as in MCQManager.CorrectMyAnswer. An argument fixed on
    // the call wins over the event's own value.
    world.Guard(type->name + "." + call.method, &target->GetNode(),
                [&] { m->invoke(*target, call.hasArg ? call.arg : eventValue); });
  }
}

}  // namespace platform
