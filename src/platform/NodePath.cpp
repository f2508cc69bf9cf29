/*
 * Turns nodes into readable paths and resolves such paths back to nodes. Writing climbs from the
 * node to its root, adding an index only where a name is shared. Reading splits the path at
 * slashes and lets Step choose one candidate per segment, so a lookup ends with null at the first
 * segment that fails.
 */
#include "platform/NodePath.h"

#include <cstdlib>

#include "platform/Node.h"
#include "platform/World.h"

namespace platform {
namespace {

bool NameRepeats(const Node& node) {
  std::vector<Node*> siblings;
  if (node.Parent()) siblings = node.Parent()->Children();
  else siblings = node.GetWorld().Roots();
  int same = 0;
  for (Node* s : siblings)
    if (s->Name() == node.Name()) ++same;
  // The count includes the node itself, so a unique name gives 1.
  return same > 1;
}

// Parses "Name", "Name[3]" or "[3]".
void SplitSegment(const std::string& seg, std::string& name, int& index) {
  // An index of -1 means no usable brackets. "Question[3]" gives the name "Question" and index 3,
  // while "Question[x]" stays whole as a name.
  index = -1;
  name = seg;
  if (seg.size() >= 3 && seg.back() == ']') {
    std::size_t open = seg.rfind('[');
    if (open != std::string::npos) {
      std::string digits = seg.substr(open + 1, seg.size() - open - 2);
      char* end = nullptr;
      long v = std::strtol(digits.c_str(), &end, 10);
      if (!digits.empty() && end == digits.c_str() + digits.size() && v >= 0) {
        index = static_cast<int>(v);
        name = seg.substr(0, open);
      }
    }
  }
}

Node* Step(const std::vector<Node*>& candidates, const std::string& seg) {
  std::string name;
  int index;
  SplitSegment(seg, name, index);
  if (index >= 0) {
    if (index >= static_cast<int>(candidates.size())) return nullptr;
    Node* n = candidates[static_cast<std::size_t>(index)];
    // The index counts all candidates, not just those with the same name: "Choice[1]" needs the
    // second child to be called Choice. Without an index, the first match by name wins.
    return name.empty() || n->Name() == name ? n : nullptr;
  }
  for (Node* c : candidates)
    if (c->Name() == name) return c;
  return nullptr;
}

std::vector<std::string> Split(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    // Empty segments are dropped, so "/A//B/" gives A and B. An empty path gives no parts.
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::string SegmentOf(const Node& node) {
  if (!NameRepeats(node)) return node.Name();
  return node.Name() + "[" + std::to_string(node.SiblingIndex()) + "]";
}

std::string PathOf(const Node& node) {
  std::string path = SegmentOf(node);
  for (const Node* p = node.Parent(); p; p = p->Parent()) path = SegmentOf(*p) + "/" + path;
  return path;
}

Node* FindRelative(const Node& from, const std::string& path) {
  // With no segments the result is the starting node itself. Going above a root with ".." gives
  // null.
  const Node* at = &from;
  for (const std::string& seg : Split(path)) {
    if (seg == ".") continue;
    if (seg == "..") {
      at = at->Parent();
      if (!at) return nullptr;
      continue;
    }
    at = Step(at->Children(), seg);
    if (!at) return nullptr;
  }
  return const_cast<Node*>(at);
}

Node* FindByPath(World& world, const std::string& path) {
  auto parts = Split(path);
  // Unlike a relative lookup, an empty path has no starting node to return.
  if (parts.empty()) return nullptr;
  auto roots = world.Roots();
  // Root indices count among the roots, like child indices among siblings.
  Node* at = Step(roots, parts[0]);
  for (std::size_t i = 1; at && i < parts.size(); ++i) at = Step(at->Children(), parts[i]);
  return at;
}

}  // namespace platform
