#pragma once
// Drawable controls. A graphic catches the pointer (for hit tests) unless told not to.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool catchesPointer = true;
};

// A picture (or a plain colour fill when it has none), tinted by its colour.
class Image : public Graphic {
 public:
  PicturePtr picture;
  bool preserveAspect = false;
  void SetPicture(PicturePtr p) { picture = std::move(p); }
};

// A picture drawn with a chosen part of it (uv box, 0..1).
class RawPicture : public Graphic {
 public:
  PicturePtr picture;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
};

// Clips the drawing and hit testing of its node's descendants to the node's rectangle.
class Mask : public Component {};

}  // namespace platform
