#pragma once
// Lets bound calls of a screen design show and hide a node (a panel, a menu).
#include "platform/Component.h"
#include "platform/Node.h"

namespace platform {

class Visibility : public Component {
 public:
  void Show() { GetNode().SetActive(true); }
  void Hide() { GetNode().SetActive(false); }
  void Switch() { GetNode().SetActive(!GetNode().ActiveSelf()); }
};

}  // namespace platform
