#pragma once
// Cloning: a copy of a subtree as the last child of a node, at the origin with no rotation.
// Every reference inside the copy that pointed into the original (fields holding nodes or
// components, bound calls' targets) points at the copy's own node or component.
#include "platform/ComponentRegistry.h"

namespace platform {

class Node;

Node* CloneTemplate(const Template& source, Node* parent);
Node* CloneSubtree(const Node& source, Node* parent);

}  // namespace platform
