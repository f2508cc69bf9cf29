#pragma once
// A component that receives typing while the event system has it selected.
#include <string>

#include "platform/EventSystem.h"

namespace platform {

class TextTarget {
 public:
  virtual ~TextTarget() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnKey(Key key) = 0;
  virtual void OnDeselect() = 0;
};

}  // namespace platform
