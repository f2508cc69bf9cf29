#pragma once
// Weak references that survive frames. A node is found through its slot in the world's
// slot table; a freed slot bumps its generation, so an old handle then reads as none.
#include <cstdint>

namespace platform {

class Node;
class Component;

struct NodeHandle {
  std::uint32_t slot = 0;        // 0 is never a live slot
  std::uint32_t generation = 0;
  std::uint32_t world = 0;       // which world made it: handles never outlive their world

  Node* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  Node* operator->() const { return Get(); }
  friend bool operator==(NodeHandle, NodeHandle) = default;
};

// A weak reference to a component: it reads as none once the component's node is gone.
template <class T>
struct Ref {
  NodeHandle node;
  T* component = nullptr;

  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* c);  // defined in Component.h

  T* Get() const { return node.Get() ? component : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace platform
