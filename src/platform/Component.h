#pragma once
// A behaviour attached to a node. Hooks run in this order: created, enabled, started (once,
// before the first update), update (every frame while active), after-update, disabled,
// removed. An error escaping a hook is caught by the world, logged, and ends that hook only.
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/NodeHandle.h"
#include "platform/Routine.h"

namespace platform {

class World;
struct ComponentType;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node& GetNode() const { return *node_; }
  World& GetWorld() const;
  const ComponentType* Type() const;  // its entry in the component registry, if registered

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStarted() {}
  virtual void Update() {}
  virtual void AfterUpdate() {}
  virtual void OnDisabled() {}
  virtual void OnRemoved() {}
  // The size of the node changed (layout, screen size or orientation).
  virtual void OnSizeChanged() {}

  // Runs the routine at once up to its first wait; the world resumes it in later frames.
  // Returns an id for StopRoutine (0 when the routine ended at once or could not start).
  int StartRoutine(Routine routine);
  void StopRoutine(int id);
  void StopAllRoutines();
  int RunningRoutineCount() const;
  // Calls the registered operation `method` (no argument) of this component after `delay`
  // seconds of frame clock, unless the component is gone by then.
  void Invoke(const std::string& method, float delay);

  bool IsStarted() const { return started_; }

 private:
  friend class World;
  friend class Node;
  Node* node_ = nullptr;
  bool created_ = false;
  bool started_ = false;
  bool enabled_ = false;  // the enabled hook ran and the disabled hook did not yet
};

template <class T>
Ref<T>::Ref(T* c) : component(c) {
  if (c) node = c->GetNode().Handle();
}

}  // namespace platform
