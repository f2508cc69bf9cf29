/*
 * Sizes and places children through their Geometry. LayoutTree applies a root's scaler, then walks
 * down, running each node's enabled layouts before visiting its children, because a child's own
 * layout depends on the size its parent has just given it.
 */
#include "platform/Layout.h"

#include "platform/Node.h"
#include "platform/UIScaler.h"
#include "platform/World.h"

namespace platform {
namespace {
std::vector<Node*> ActiveChildren(const Node& n) {
  std::vector<Node*> out;
  for (Node* c : n.Children())
    if (c->ActiveSelf()) out.push_back(c);
  return out;
}

void PlaceTopLeft(Node& child, Vec2 topLeft) {
  Geometry& g = child.Geo();
  // Size is read before the anchors collapse, since a stretched child would otherwise lose its
  // span. With pivot 0.5 and width 80, a left edge at 10 gives position 50.
  float w = child.Width(), h = child.Height();
  g.anchorMin = g.anchorMax = {0, 0};
  g.sizeDelta = {w, h};
  g.position = {topLeft.x + g.pivot.x * w, topLeft.y + g.pivot.y * h};
}

void LayoutNode(Node& node) {
  // Checking the node's own flag is enough, as the walk never goes below an inactive node.
  if (!node.ActiveSelf()) return;
  for (auto& c : node.Components())
    if (auto* layout = dynamic_cast<LayoutGroup*>(c.get()); layout && layout->enabled) layout->Arrange();
  for (Node* child : node.Children()) LayoutNode(*child);
}
}  // namespace

void LayoutGroup::SetEnabled(bool on) {
  enabled = on;
  GetWorld().MarkLayoutDirty();
}

void VerticalLayout::Arrange() {
  Node& n = GetNode();
  float inner = n.Width() - paddingLeft - paddingRight;
  float y = paddingTop;
  for (Node* child : ActiveChildren(n)) {
    if (controlChildWidth) {
      // Equal anchors make sizeDelta the full width: a 200 wide node with padding 10 on both sides
      // gives 180.
      child->Geo().anchorMin.x = child->Geo().anchorMax.x = 0;
      child->Geo().sizeDelta.x = inner;
    }
    float x = paddingLeft + (centerChildren ? (inner - child->Width()) / 2 : 0);
    PlaceTopLeft(*child, {x, y});
    y += child->Height() + spacing;
  }
}

float VerticalLayout::ContentLength() const {
  auto kids = ActiveChildren(GetNode());
  float total = paddingTop + paddingBottom;
  for (Node* c : kids) total += c->Height();
  // Three children have two gaps; the test also keeps the unsigned subtraction from wrapping when
  // there are none.
  if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  return total;
}

void HorizontalLayout::Arrange() {
  Node& n = GetNode();
  float inner = n.Height() - paddingTop - paddingBottom;
  float x = paddingLeft;
  for (Node* child : ActiveChildren(n)) {
    if (controlChildHeight) {
      child->Geo().anchorMin.y = child->Geo().anchorMax.y = 0;
      child->Geo().sizeDelta.y = inner;
    }
    float y = paddingTop + (centerChildren ? (inner - child->Height()) / 2 : 0);
    PlaceTopLeft(*child, {x, y});
    x += child->Width() + spacing;
  }
}

float HorizontalLayout::ContentLength() const {
  auto kids = ActiveChildren(GetNode());
  float total = paddingLeft + paddingRight;
  for (Node* c : kids) total += c->Width();
  if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
  return total;
}

void LayoutTree(World& world) {
  for (Node* root : world.Roots()) {
    if (auto* scaler = root->GetComponent<UIScaler>()) scaler->Apply();
    LayoutNode(*root);
  }
}

}  // namespace platform
