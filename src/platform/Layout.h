#pragma once
// Layouts place the active children of their node one after the other: a vertical layout from
// the top down, a horizontal one from left to right. Children keep their own size along the
// layout's axis; with controlChildWidth (vertical) or controlChildHeight (horizontal) they are
// stretched across the node, less the padding. A layout with `enabled` off leaves its children
// where they are. The world lays the tree out once per frame when something changed.
#include "platform/Component.h"

namespace platform {

class World;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  bool enabled = true;
  float spacing = 0;
  float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
  bool centerChildren = false;  // centre across the layout's axis instead of the top/left
  void SetEnabled(bool on);
  virtual void Arrange() = 0;
  // The length the children need along the axis, with padding and spacing.
  virtual float ContentLength() const = 0;
};

class VerticalLayout : public LayoutGroup {
 public:
  bool controlChildWidth = true;
  void Arrange() override;
  float ContentLength() const override;
};

class HorizontalLayout : public LayoutGroup {
 public:
  bool controlChildHeight = true;
  void Arrange() override;
  float ContentLength() const override;
};

// Lays out every tree of the world, parents before children.
void LayoutTree(World& world);

}  // namespace platform
