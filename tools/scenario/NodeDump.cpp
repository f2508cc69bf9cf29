/*
 * Turns a node and the tree below it into one line of JSON. Dump builds an object for a single
 * node, adds keys according to the component types it finds, and calls itself for the children;
 * DumpNode serialises the result. Keys keep the order in which they are set, so dumps of equal
 * trees compare as plain text.
 */
#include "NodeDump.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/ComponentRegistry.h"
#include "platform/Graphic.h"
#include "platform/InputField.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "platform/Slider.h"
#include "platform/TextLabel.h"
#include "platform/Toggle.h"

using namespace platform;
using Json = nlohmann::ordered_json;

namespace {
// Two decimals hide float noise: 12.3456 becomes 12.35.
double Round(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

std::string Hex(Color c) {
  // Clamping first keeps each channel within two hex digits; 0.5 gives 127.5, rounded to 128 and
  // printed as 80.
  auto b = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255)); };
  // Exactly enough for '#', eight digits and the terminator.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

Json Dump(const Node& n) {
  Json j;
  j["name"] = n.Name();
  j["active"] = n.ActiveSelf();
  j["index"] = n.SiblingIndex();
  j["size"] = {Round(n.Width()), Round(n.Height())};
  Vec2 tl = n.LocalToScreen().Apply({0, 0});
  j["screen"] = {Round(tl.x), Round(tl.y)};
  Json comps = Json::array();
  for (auto& c : n.Components()) {
    const ComponentType* t = c->Type();
    comps.push_back(t ? t->name : "?");
    // Keys are per kind, not per component: with two labels on a node the later one overwrites
    // text and textColor, while the components list names both.
    if (auto* l = dynamic_cast<TextLabel*>(c.get())) {
      j["text"] = l->text;
      j["textColor"] = Hex(l->color);
    } else if (auto* i = dynamic_cast<Image*>(c.get())) {
      j["color"] = Hex(i->color);
      if (i->picture) j["picture"] = i->picture->name;
    } else if (auto* tg = dynamic_cast<Toggle*>(c.get())) {
      j["isOn"] = tg->isOn;
    } else if (auto* s = dynamic_cast<Slider*>(c.get())) {
      j["value"] = Round(s->value);
    } else if (auto* f = dynamic_cast<InputField*>(c.get())) {
      j["input"] = f->text;
    } else if (auto* bar = dynamic_cast<ScrollBar*>(c.get())) {
      j["barValue"] = Round(bar->value);
      j["barSize"] = Round(bar->size);
    } else if (auto* ch = dynamic_cast<SoundChannel*>(c.get())) {
      j["mute"] = ch->mute;
    }
  }
  if (!comps.empty()) j["components"] = comps;
  if (n.ChildCount() > 0) {
    Json kids = Json::array();
    for (Node* child : n.Children()) kids.push_back(Dump(*child));
    j["children"] = kids;
  }
  return j;
}
}  // namespace

std::string DumpNode(const Node& node) { return Dump(node).dump(); }
