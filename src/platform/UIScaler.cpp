/*
 * Fits a root canvas to the screen by overwriting its node's geometry; a nested canvas is left
 * alone.
 */
#include "platform/UIScaler.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/World.h"

namespace platform {

void UIScaler::SetReferenceResolution(Vec2 r) {
  referenceResolution = r;
  Apply();
  GetWorld().MarkLayoutDirty();
}

float UIScaler::ScaleFactor() const {
  Vec2 screen = GetWorld().ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  // A 1080x1920 reference on a 540x1200 screen gives min(0.5, 0.625) = 0.5, and Apply then sizes
  // the canvas 1080x2400.
  return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
}

void UIScaler::Apply() {
  Node& n = GetNode();
  if (n.Parent()) return;  // only a root canvas scales
  float s = ScaleFactor();
  // A screen without area would lead to a division by zero below.
  if (s <= 0) return;
  Vec2 screen = GetWorld().ScreenSize();
  Geometry& g = n.Geo();
  g.anchorMin = g.anchorMax = {0, 0};
  g.pivot = {0, 0};
  g.position = {0, 0};
  g.rotation = 0;
  g.scale = {s, s};
  g.sizeDelta = {screen.x / s, screen.y / s};
}

}  // namespace platform
