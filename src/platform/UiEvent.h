#pragma once
// Events of UI controls (a click, a toggle change, a slider change, ...). Listeners come from
// code (functions) or from the screen design (persistent calls: a target component, the name
// of one of its registered operations, and an optional fixed argument).
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Math.h"
#include "platform/NodeHandle.h"
#include "platform/Resources.h"

namespace platform {

class Component;

// A value passed to a registered operation.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, NodeHandle, TextResourcePtr, Vec2>;

struct PersistentCall {
  Ref<Component> target;
  std::string method;
  MethodArg arg;     // std::monostate: pass the event's own value, if the operation takes one
  bool hasArg = false;
};

class UiEventBase {
 public:
  std::vector<PersistentCall> persistent;
  std::size_t ListenerCount() const { return persistent.size() + CodeListenerCount(); }

 protected:
  virtual ~UiEventBase() = default;
  virtual std::size_t CodeListenerCount() const = 0;
  void InvokePersistent(const MethodArg& eventValue) const;  // ComponentRegistry.cpp
};

template <class... Args>
class UiEvent : public UiEventBase {
 public:
  using Listener = std::function<void(Args...)>;
  void AddListener(Listener l) { listeners_.push_back(std::move(l)); }
  void RemoveAllListeners() { listeners_.clear(); }

  void Invoke(Args... args) const {
    auto copy = listeners_;  // a listener may add listeners
    for (auto& l : copy) l(args...);
    if constexpr (sizeof...(Args) == 0)
      InvokePersistent(MethodArg{});
    else
      InvokePersistent(MethodArg{args...});
  }

 protected:
  std::size_t CodeListenerCount() const override { return listeners_.size(); }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace platform
