#pragma once
// A JSON picture of a subtree: names, active flags, sibling order, sizes, screen positions,
// texts, colours, pictures and control states.
#include <string>

namespace platform {
class Node;
}

std::string DumpNode(const platform::Node& node);
