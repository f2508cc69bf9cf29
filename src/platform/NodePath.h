#pragma once
// Readable node paths: names joined with "/", from a root down. Where several siblings share
// a name, a segment carries the child index in brackets: "List/Question[3]/Choice[1]".
// A segment "[2]" alone picks the child at index 2 whatever its name.
#include <string>

namespace platform {

class Node;
class World;

std::string PathOf(const Node& node);
std::string SegmentOf(const Node& node);
// Resolves a path from the world's roots (every loaded scene, persistent roots too).
Node* FindByPath(World& world, const std::string& path);
// Resolves a path below `from` (the first segment names a child of `from`).
Node* FindRelative(const Node& from, const std::string& path);

}  // namespace platform
