#pragma once
// A node of the UI tree: name, tag, active flag, rectangle, ordered children and components.
// Children and components are owned by their node. Removal is queued and happens at the end
// of the frame (World::FlushRemovals). Code that may outlive a node holds a NodeHandle.
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/NodeHandle.h"

namespace platform {

class Component;
class World;

class Node {
 public:
  Node(World& world, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  World& GetWorld() const { return world_; }
  NodeHandle Handle() const { return handle_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  // Activity: a node is active in the tree when it and all its ancestors are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInTree() const;
  void SetActive(bool active);
  // Sets the flag without hooks; only while the node is being built (no components yet).
  void InitActive(bool active) { activeSelf_ = active; }

  // Tree.
  Node* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Node* Child(std::size_t index) const;  // none (and a logged error) when out of range
  std::vector<Node*> Children() const;   // a copy: safe to walk while the tree changes
  int SiblingIndex() const;
  void SetSiblingIndex(int index);  // an index past the last makes the node the last child
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Moves the node under `newParent` as its last child (nullptr: a scene root). With
  // keepScreenPosition the node keeps where it shows on screen.
  void SetParent(Node* newParent, bool keepScreenPosition = true);
  bool IsDescendantOf(const Node* ancestor) const;
  Node* Find(const std::string& relativePath) const;  // "A/B[2]/C": see NodePath.h
  Node* FindByTag(const std::string& tag);              // this node or a descendant

  // Rectangle.
  Geometry& Geo() { return geometry_; }
  const Geometry& Geo() const { return geometry_; }
  Vec2 ParentSize() const;
  float Width() const;
  float Height() const;
  Vec2 Size() const { return {Width(), Height()}; }
  void SetWidth(float width);   // keeps the anchors and the height
  void SetHeight(float height); // keeps the anchors and the width
  Vec2 TopLeftInParent() const;  // unrotated top-left corner in parent space
  void SetTopLeftInParent(Vec2 topLeft);
  // Maps this node's local space (0,0 = its top-left, y-down) to the screen.
  Affine LocalToScreen() const;
  Vec2 ScreenCenter() const;
  Vec2 ScreenPosition() const;  // the pivot on screen
  void SetScreenPosition(Vec2 screen);
  bool ContainsScreenPoint(Vec2 screen) const;

  // Components.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachComponent(std::move(owned));
    return raw;
  }
  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (includeInactive || child->ActiveSelf())
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Removal at the end of the frame, with every descendant.
  void Remove();
  bool IsRemovalQueued() const { return removalQueued_; }

  int SceneId() const { return sceneId_; }
  bool IsTemplate() const { return isTemplate_; }

 private:
  friend class World;
  void NotifyActiveChange(bool wasActive);
  void SetSceneRecursive(int sceneId);

  World& world_;
  NodeHandle handle_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool removalQueued_ = false;
  bool isTemplate_ = false;
  int sceneId_ = 0;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Geometry geometry_;
};

}  // namespace platform
