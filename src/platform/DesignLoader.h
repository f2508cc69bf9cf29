#pragma once
// Builds nodes from a screen-design document (JSON):
//
//   { "templates": { "Question": NODE, ... },    // inert subtrees for cloning
//     "nodes": [ NODE, ... ] }                   // the scene's roots
//   NODE = { "name": "List", "tag": "", "active": true,
//            "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                      "position": [x, y], "size": [w, h], "rotation": deg, "scale": [x, y],
//                      "fill": true /* stretch over the parent */ },
//            "components": [ { "type": "TextLabel", "text": "Hello", ... } ],
//            "children": [ NODE, ... ] }
//
// Field values by kind: numbers, texts, booleans; vectors as arrays; colours as "#RRGGBB",
// "#RRGGBBAA" or [r, g, b, a]; enumerations by name; a node or component as a path ("Canvas/List",
// "./Mark" from the component's own node, "../Label"; a component may also be
// { "path": ..., "type": "Slider" }); a template by its name in "templates"; a picture as
// "folder/name"; a text resource as "lessons/one/mcq"; a clip as "audio/sfx/correct"; a mixer
// by name; an event as a list of bound calls { "target": path, "type": T, "method": M, "arg": v }.
// Inside a template, paths start at the template's root. null leaves a reference empty.
//
// Any error (malformed JSON, unknown type or field, wrong value type, dangling reference)
// names the file and the JSON path, and nothing of the document stays built.
#include <string>
#include <vector>

namespace platform {

class Node;
class World;

struct DesignResult {
  bool ok = false;
  std::string error;
  std::vector<Node*> roots;      // the scene's roots
  std::vector<Node*> templates;  // the template roots
};

DesignResult LoadDesignFile(World& world, const std::string& path);
DesignResult LoadDesignText(World& world, const std::string& text, const std::string& fileName);

}  // namespace platform
