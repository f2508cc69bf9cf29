/*
 * Paints the world's node tree through SDL when its look has changed. Draw() first runs Collect(),
 * which walks the nodes in draw order, works out each matrix and clip, and fills items_ and
 * signature_ together; Paint() then goes through items_ without walking the tree again. Whatever
 * the painting code reads to choose pixels must also go into the signature, or a change to it will
 * not reach the screen. The items hold plain node pointers, so they are meant for the Draw() that
 * collected them.
 */
#include "platform/sdl/SdlRenderer.h"

#include <array>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Graphic.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/TextLabel.h"
#include "platform/UIScaler.h"
#include "platform/World.h"

namespace platform::sdl {
namespace {

// A running 64-bit signature of what a frame draws.
class Signature {
 public:
  // Each value is folded into the running state, so the order of the calls counts as well as the
  // values.
  void Mix(std::uint64_t v) { h_ = (h_ ^ (v + 0x9e3779b97f4a7c15ull + (h_ << 6) + (h_ >> 2))) * 0x100000001b3ull; }
  void Add(float f) {
    std::uint32_t bits;
    // The exact bits are hashed, so 0 and -0 differ; that costs at most a needless repaint.
    std::memcpy(&bits, &f, sizeof bits);
    Mix(bits);
  }
  // Only the address counts. State inside the object that affects drawing has to be mixed in
  // separately, as AddComponent() does with a picture's released flag.
  void Add(const void* p) { Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
  void Add(Color c) {
    Add(c.r), Add(c.g), Add(c.b), Add(c.a);
  }
  void Add(const Affine& m) {
    Add(m.a), Add(m.b), Add(m.c), Add(m.d), Add(m.tx), Add(m.ty);
  }
  void Add(const std::string& s) { Mix(static_cast<std::uint64_t>(std::hash<std::string>{}(s))); }
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

// The node's own transform in its parent, as Node::LocalToScreen composes it, from the
// parent's size (known here from the walk, so no walk up the tree per node).
Affine LocalTransform(const Geometry& g, Vec2 parentSize, Vec2& size) {
  // In an 800x600 parent, with both anchors and the pivot at 0.5, sizeDelta 200x100 and position
  // (10, 0), the size is 200x100 and the pivot lands at (410, 300). Unrotated and unscaled, the
  // top-left corner is then at (310, 250).
  size = {(g.anchorMax.x - g.anchorMin.x) * parentSize.x + g.sizeDelta.x,
          (g.anchorMax.y - g.anchorMin.y) * parentSize.y + g.sizeDelta.y};
  Vec2 pivotPos{parentSize.x * (g.anchorMin.x + (g.anchorMax.x - g.anchorMin.x) * g.pivot.x) + g.position.x,
                parentSize.y * (g.anchorMin.y + (g.anchorMax.y - g.anchorMin.y) * g.pivot.y) + g.position.y};
  Vec2 pivotLocal{g.pivot.x * size.x, g.pivot.y * size.y};
  // Read from the right: the pivot moves to the origin, then scale and rotation apply, then the
  // pivot goes to its place in the parent. This order keeps the pivot fixed while the node turns
  // or grows.
  return Affine::Translate(pivotPos) * Affine::Rotate(g.rotation) * Affine::Scale(g.scale) *
         Affine::Translate(Vec2{0, 0} - pivotLocal);
}

ScreenBox BoxOf(const Affine& m, Vec2 s) {
  // Takes all four corners, because after a rotation or a negative scale any of them can be the
  // outermost.
  Vec2 c[4] = {m.Apply({0, 0}), m.Apply({s.x, 0}), m.Apply({0, s.y}), m.Apply({s.x, s.y})};
  ScreenBox b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (Vec2 p : c) {
    b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

bool Empty(const ScreenBox& b) { return b.right <= b.left || b.bottom <= b.top; }

Color Pressed(Color c) { return {c.r * 0.82f, c.g * 0.82f, c.b * 0.82f, c.a}; }

bool IsPressed(const Node& node) {
  const Button* b = node.GetComponent<Button>();
  return b && b->IsPressed();
}

// The input field whose text this label shows (on the label's node or its parent), if focused.
const InputField* FocusedFieldOf(const TextLabel& label) {
  const Node& n = label.GetNode();
  for (const Node* at : std::array<const Node*, 2>{&n, n.Parent()}) {
    if (!at) continue;
    // A field may have other labels near it; only the one its textLabel points to gets the caret.
    if (const auto* f = at->GetComponent<InputField>(); f && f->IsFocused() && f->textLabel.Get() == &label) return f;
  }
  return nullptr;
}

// On for the first half of each second and off for the second: time 1.3 gives 2, which is even, so
// on; 1.7 gives 3, so off.
bool CaretOn(const World& world) { return static_cast<long long>(world.Time() * 2) % 2 == 0; }

void AddComponent(Signature& sig, const World& world, const Component& c) {
  if (const auto* img = dynamic_cast<const Image*>(&c)) {
    // The leading number differs per component type, so equal fields in different types do not
    // hash alike.
    sig.Mix(1), sig.Add(img->color), sig.Add(img->picture.get()), sig.Mix(img->preserveAspect ? 1 : 0);
    if (img->picture) sig.Mix(img->picture->released ? 1 : 0);
  } else if (const auto* raw = dynamic_cast<const RawPicture*>(&c)) {
    sig.Mix(2), sig.Add(raw->color), sig.Add(raw->picture.get());
    sig.Add(raw->uvMin.x), sig.Add(raw->uvMin.y), sig.Add(raw->uvMax.x), sig.Add(raw->uvMax.y);
  } else if (const auto* label = dynamic_cast<const TextLabel*>(&c)) {
    sig.Mix(3), sig.Add(label->text), sig.Add(label->fontSize), sig.Add(label->color);
    // Packs the flags into separate bits: align starts at bit 3 and verticalAlign at bit 6, which
    // leaves align the values 0 to 7.
    sig.Mix(static_cast<std::uint64_t>(label->bold) | static_cast<std::uint64_t>(label->wrap) << 1 |
            static_cast<std::uint64_t>(label->richText) << 2 | static_cast<std::uint64_t>(label->align) << 3 |
            static_cast<std::uint64_t>(label->verticalAlign) << 6);
    // The blink phase is part of the signature only for a focused field, so the caret triggers a
    // repaint at each half-second while other labels leave an idle screen idle.
    if (FocusedFieldOf(*label)) sig.Mix(CaretOn(world) ? 5 : 6);
  } else if (const auto* line = dynamic_cast<const Line*>(&c)) {
    sig.Mix(4), sig.Add(line->color), sig.Add(line->width), sig.Mix(line->useWorldSpace ? 1 : 0);
    for (Vec3 p : line->points) sig.Add(p.x), sig.Add(p.y), sig.Add(p.z);
  }
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontSet> fonts)
    : renderer_(renderer), painter_(renderer), pictures_(renderer), text_(renderer, std::move(fonts)) {}

void SdlRenderer::Draw(World& world) {
  Collect(world);
  drew_ = force_ || signature_ != drawnSignature_;
  if (!drew_) return;
  Paint(world);
  drawnSignature_ = signature_;
  force_ = false;
}

void SdlRenderer::Collect(World& world) {
  items_.clear();
  Signature sig;
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  Vec2 screen = world.ScreenSize();
  const Camera& cam = world.MainCamera();
  // Converts screen units to output pixels: a screen 400 wide on an output 800 wide scales by 2.
  // An empty screen size falls back to 1 instead of dividing by zero.
  Affine output = Affine::Scale({screen.x > 0 ? outW / screen.x : 1, screen.y > 0 ? outH / screen.y : 1});
  // How far the world origin appears from the middle of the screen. If it shows at (300, 300) on
  // an 800x600 screen, the shift is (-100, 0).
  Vec2 camShift = cam.WorldToScreenPoint({0, 0, 0}, screen) - screen * 0.5f;
  sig.Add(output), sig.Add(clear_), sig.Add(camShift.x), sig.Add(camShift.y);
  sig.Add(cam.position.x), sig.Add(cam.position.y), sig.Add(cam.position.z), sig.Add(cam.orthographicSize);
  sig.Add(cam.fieldOfView), sig.Mix(cam.orthographic ? 1 : 0);
  const ScreenBox view{0, 0, static_cast<float>(outW), static_cast<float>(outH)};

  struct Level {
    const Node* node;
    Affine m;
    Vec2 size;
  };
  // Holds the chain of ancestors of the node being visited. Entries are popped until the top is
  // the node's parent, so the walk must visit a parent before its children; an empty stack means a
  // root.
  std::vector<Level> stack;
  Affine rootBase = output;
  ForEachInDrawOrder(world, [&](Node& node, const std::optional<ScreenBox>& clip) {
    while (!stack.empty() && stack.back().node != node.Parent()) stack.pop_back();
    if (stack.empty()) {
      const auto* scaler = node.GetComponent<UIScaler>();
      bool throughCamera = scaler && scaler->renderMode == RenderMode::ThroughCamera;
      rootBase = throughCamera ? output * Affine::Translate(camShift) : output;
    }
    Vec2 size;
    Affine m = (stack.empty() ? rootBase : stack.back().m) * LocalTransform(node.Geo(), stack.empty() ? screen : stack.back().size, size);
    // Pushed before the early returns below, because the children need this matrix and size even
    // when the node itself draws nothing.
    stack.push_back({&node, m, size});
    if (node.Components().empty()) return;

    std::optional<ScreenBox> pixelClip;
    ScreenBox region = view;
    if (clip) {
      // The mask comes in screen units, so it goes through the root's matrix, camera shift
      // included, to reach output pixels.
      pixelClip = view.Intersect(BoxOf(rootBase * Affine::Translate({clip->left, clip->top}),
                                       {clip->right - clip->left, clip->bottom - clip->top}));
      region = *pixelClip;
    }
    // A child may lie outside its parent's box, so each node is tested by itself. An empty region
    // drops lines too, since nothing could show through it.
    bool visible = !Empty(region) && BoxOf(m, size).Intersects(region);
    if (!visible) {
      // Lines reach past their node's box; everything else here is out of sight.
      bool hasLine = false;
      for (const auto& c : node.Components()) hasLine = hasLine || dynamic_cast<const Line*>(c.get());
      if (!hasLine || Empty(region)) return;
    }
    items_.push_back({&node, m, size, pixelClip});
    // Only collected nodes are hashed, so a change to one out of sight causes no repaint, while
    // one coming into view does.
    sig.Add(m), sig.Add(size.x), sig.Add(size.y), sig.Mix(IsPressed(node) ? 1 : 0);
    if (pixelClip) sig.Add(pixelClip->left), sig.Add(pixelClip->top), sig.Add(pixelClip->right), sig.Add(pixelClip->bottom);
    for (const auto& c : node.Components()) AddComponent(sig, world, *c);
  });
  signature_ = sig.Value();
}

void SdlRenderer::Paint(World& world) {
  painter_.ResetClip();
  SDL_Color c = ToSdl(clear_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  for (const Item& item : items_) {
    painter_.SetClip(item.clip);
    PaintItem(world, item);
  }
  painter_.SetClip(std::nullopt);
  pictures_.DropUnused();
}

void SdlRenderer::PaintItem(World& world, const Item& item) {
  const Node& node = *item.node;
  const LocalRect box{0, 0, item.size.x, item.size.y};
  for (const auto& comp : node.Components()) {
    const Component* c = comp.get();
    if (const auto* img = dynamic_cast<const Image*>(c)) {
      Color color = IsPressed(node) ? Pressed(img->color) : img->color;
      // The plain fill is for an image with no picture set; when a picture is set but yields no
      // texture, nothing is drawn.
      if (!img->picture) {
        painter_.Fill(item.m, box, color);
      } else if (SDL_Texture* t = pictures_.Get(img->picture)) {
        LocalRect r = box;
        const Picture& p = *img->picture;
        if (img->preserveAspect && p.width > 0 && p.height > 0) {
          // The smaller ratio makes the picture fit: a 50x50 picture in a 200x100 box gets a scale
          // of 2, so it is drawn 100x100 at (50, 0).
          float s = std::min(box.w / p.width, box.h / p.height);
          r = {(box.w - p.width * s) / 2, (box.h - p.height * s) / 2, p.width * s, p.height * s};
        }
        painter_.Texture(t, item.m, r, {0, 0, 1, 1}, color);
      }
    } else if (const auto* raw = dynamic_cast<const RawPicture*>(c)) {
      if (SDL_Texture* t = pictures_.Get(raw->picture))
        painter_.Texture(t, item.m, box, {raw->uvMin.x, raw->uvMin.y, raw->uvMax.x - raw->uvMin.x, raw->uvMax.y - raw->uvMin.y},
                         IsPressed(node) ? Pressed(raw->color) : raw->color);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(c)) {
      if (!label->text.empty()) text_.DrawLabel(painter_, *label, item.m, item.size);
      if (FocusedFieldOf(*label) && CaretOn(world)) painter_.Fill(item.m, text_.CaretBox(*label, item.size), label->color);
    } else if (const auto* line = dynamic_cast<const Line*>(c)) {
      DrawLine(world, *line, item.m);
    }
  }
}

void SdlRenderer::DrawLine(World& world, const Line& line, const Affine& m) {
  if (line.points.size() < 2) return;
  Vec2 screen = world.ScreenSize();
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  Affine output = Affine::Scale({screen.x > 0 ? outW / screen.x : 1, screen.y > 0 ? outH / screen.y : 1});
  const Camera& cam = world.MainCamera();
  auto place = [&](Vec3 p) {
    return line.useWorldSpace ? output.Apply(cam.WorldToScreenPoint(p, screen)) : m.Apply({p.x, p.y});
  };
  // The square root of the determinant is the mean scale of the matrix: scales of 2 and 8 give 4,
  // so a width of 3 becomes 12.
  float width = line.width * std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (line.useWorldSpace) {
    Vec3 p = line.points[0];
    // Measures one world unit along x at the first point: if that covers 50 pixels, a width of 0.1
    // gives 5. The whole line uses this width, even where the camera's perspective would change
    // it.
    width = line.width * (place({p.x + 1, p.y, p.z}) - place(p)).Length();
  }
  for (std::size_t i = 1; i < line.points.size(); ++i) painter_.Bar(place(line.points[i - 1]), place(line.points[i]), width, line.color);
}

}  // namespace platform::sdl
