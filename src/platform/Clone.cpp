/*
 * Copies a subtree in two passes inside one world batch. The first pass creates the nodes and
 * blank components and records which copy stands for which original; the second fills in the
 * registered fields, looking references up in that record. The split matters because a field may
 * point at a node or component further on in the tree, which has no copy yet during the first
 * pass.
 */
#include "platform/Clone.h"

#include <map>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/World.h"

namespace platform {
namespace {

// Maps originals to their copies. A reference with no entry, such as null or a target outside the
// subtree, comes back unchanged, so the copy shares outside objects with the original.
struct Remap {
  std::map<const Node*, Node*> nodes;
  std::map<const Component*, Component*> components;

  NodeHandle Node_(NodeHandle h) const {
    Node* n = h.Get();
    auto it = nodes.find(n);
    return it == nodes.end() ? h : it->second->Handle();
  }
  Component* Comp(Component* c) const {
    auto it = components.find(c);
    return it == components.end() ? c : it->second;
  }
};

void CopyValue(const FieldInfo& f, void* src, void* dst, const Remap& remap) {
  switch (f.kind) {
    case FieldKind::Bool: *static_cast<bool*>(dst) = *static_cast<bool*>(src); break;
    case FieldKind::Int: *static_cast<int*>(dst) = *static_cast<int*>(src); break;
    case FieldKind::Float: *static_cast<float*>(dst) = *static_cast<float*>(src); break;
    case FieldKind::String: *static_cast<std::string*>(dst) = *static_cast<std::string*>(src); break;
    case FieldKind::Vec2: *static_cast<Vec2*>(dst) = *static_cast<Vec2*>(src); break;
    case FieldKind::Vec3: *static_cast<Vec3*>(dst) = *static_cast<Vec3*>(src); break;
    case FieldKind::Color: *static_cast<Color*>(dst) = *static_cast<Color*>(src); break;
    case FieldKind::Enum: f.enumSet(dst, f.enumGet(src)); break;
    case FieldKind::Node: *static_cast<NodeHandle*>(dst) = remap.Node_(*static_cast<NodeHandle*>(src)); break;
    case FieldKind::ComponentRef: f.refSet(dst, remap.Comp(f.refGet(src))); break;
    case FieldKind::Template: *static_cast<Template*>(dst) = *static_cast<Template*>(src); break;
    case FieldKind::Picture: *static_cast<PicturePtr*>(dst) = *static_cast<PicturePtr*>(src); break;
    case FieldKind::Text: *static_cast<TextResourcePtr*>(dst) = *static_cast<TextResourcePtr*>(src); break;
    case FieldKind::Clip: *static_cast<ClipPtr*>(dst) = *static_cast<ClipPtr*>(src); break;
    case FieldKind::Mixer: *static_cast<AudioMixer**>(dst) = *static_cast<AudioMixer**>(src); break;
    case FieldKind::Event: {
      auto* from = static_cast<UiEventBase*>(src);
      auto* to = static_cast<UiEventBase*>(dst);
      to->persistent = from->persistent;
      for (auto& call : to->persistent) {
        Component* t = remap.Comp(call.target.component);
        // Building a new Ref from the component also sets its node handle to the copy's node;
        // swapping the component pointer alone would leave the handle on the original's node.
        call.target = Ref<Component>(t);
      }
      break;
    }
  }
}

void CopyField(const FieldInfo& f, Component& src, Component& dst, const Remap& remap) {
  void* s = f.address(src);
  void* d = f.address(dst);
  if (!f.isList) {
    CopyValue(f, s, d, remap);
    return;
  }
  std::size_t n = f.listSize(s);
  // Resizing comes first because it can move the elements, whose addresses are taken afterwards.
  f.listResize(d, n);
  for (std::size_t i = 0; i < n; ++i) CopyValue(f, f.listElement(s, i), f.listElement(d, i), remap);
}

Node* CopyNodes(World& world, const Node& src, Node* parent, Remap& remap,
                std::vector<std::pair<const Component*, const ComponentType*>>& pairs) {
  Node* copy = world.CreateNode(src.Name(), parent);
  copy->SetTag(src.Tag());
  copy->InitActive(src.ActiveSelf());
  copy->Geo() = src.Geo();
  remap.nodes[&src] = copy;
  for (auto& c : src.Components()) {
    const ComponentType* type = world.Registry().FindByTypeId(typeid(*c));
    // A skipped component gets no entry in the map, so references to it from the copy still point
    // at the original.
    if (!type) {
      Log::Error("Cannot clone an unregistered component on " + PathOf(src));
      continue;
    }
    auto fresh = type->create();
    remap.components[c.get()] = fresh.get();
    pairs.push_back({c.get(), type});
    copy->AttachComponent(std::move(fresh));
  }
  for (Node* child : src.Children()) CopyNodes(world, *child, copy, remap, pairs);
  return copy;
}

}  // namespace

Node* CloneSubtree(const Node& source, Node* parent) {
  World& world = source.GetWorld();
  Remap remap;
  std::vector<std::pair<const Component*, const ComponentType*>> pairs;
  world.BeginBatch();
  Node* root = CopyNodes(world, source, parent, remap, pairs);
  // Has to follow CopyNodes, which gave the root the source's geometry. Descendants keep the
  // position and rotation they were copied with.
  root->Geo().position = {0, 0};
  root->Geo().rotation = 0;
  for (auto& [src, type] : pairs) {
    // The field accessors take a mutable component, hence the cast; the source is the side that
    // CopyField copies from.
    Component& from = const_cast<Component&>(*src);
    Component& to = *remap.components[src];
    for (const FieldInfo& f : type->fields) CopyField(f, from, to, remap);
  }
  world.EndBatch();
  return root;
}

Node* CloneTemplate(const Template& source, Node* parent) {
  Node* src = source.root.Get();
  if (!src) {
    Log::Error("Cannot clone a missing template");
    return nullptr;
  }
  return CloneSubtree(*src, parent);
}

}  // namespace platform
