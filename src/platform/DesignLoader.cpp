/*
 * Builds nodes from a JSON design in two phases and undoes the work when a design error turns up
 * in either. LoadDesignFile reads the text, LoadDesignText parses it and a fresh Builder walks it:
 * templates first, then scene roots, storing plain values at once and queueing node, component and
 * event references in pending_. When the whole tree exists, Resolve handles the queue. Fail
 * reports a problem by throwing DesignError; Build catches it, discards the built roots and
 * returns the message in the result.
 */
#include "platform/DesignLoader.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/RichText.h"
#include "platform/World.h"

namespace platform {
namespace {

using Json = nlohmann::json;

struct DesignError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A reference waiting for every node of the document to exist.
struct PendingRef {
  Component* component;
  const FieldInfo* field;
  std::size_t index;  // element index for lists
  Json value;
  std::string jsonPath;
  Node* holder;
  Node* scope;  // the template root when inside a template
};

// Holds the state of one document, so an instance serves a single Build; a second run would find
// the old roots and pending references still in place.
class Builder {
 public:
  Builder(World& world, std::string file) : world_(world), file_(std::move(file)) {}

  DesignResult Build(const Json& doc) {
    DesignResult result;
    // Both ways out of Build, success and DesignError, must reach EndBatch to match this call.
    world_.BeginBatch();
    try {
      if (!doc.is_object()) Fail("", "the document must be an object");
      for (auto& [key, _] : doc.items())
        if (key != "templates" && key != "nodes") Fail("/" + key, "unknown key");
      if (doc.contains("templates")) {
        const Json& ts = doc["templates"];
        if (!ts.is_object()) Fail("/templates", "must be an object of named templates");
        // The default nlohmann object iterates in key order, not file order. A template field can
        // therefore name its own template or one that sorts earlier: "Row" may use "Mark", while
        // "Mark" naming "Row" fails as unknown.
        for (auto& [name, node] : ts.items()) {
          Node* root = world_.CreateTemplateRoot(NameOf(node, "/templates/" + name));
          // Recorded before its contents are built, so a failure halfway through still discards
          // it.
          built_.push_back(root);
          templates_[name] = root;
          BuildNode(node, root, "/templates/" + name, root);
          result.templates.push_back(root);
        }
      }
      if (doc.contains("nodes")) {
        const Json& ns = doc["nodes"];
        if (!ns.is_array()) Fail("/nodes", "must be an array");
        for (std::size_t i = 0; i < ns.size(); ++i) {
          std::string path = "/nodes/" + std::to_string(i);
          Node* root = world_.CreateNode(NameOf(ns[i], path), nullptr);
          built_.push_back(root);
          roots_.push_back(root);
          BuildNode(ns[i], root, path, nullptr);
        }
      }
      // References wait until here because a path may lead to a node that stands later in the
      // document.
      for (auto& p : pending_) Resolve(p);
    } catch (const DesignError& e) {
      // Newest first. The list holds template and scene roots alone; children were created under
      // them.
      for (auto it = built_.rbegin(); it != built_.rend(); ++it) world_.DiscardNow(**it);
      world_.EndBatch();
      result.error = e.what();
      return result;
    }
    world_.EndBatch();
    result.ok = true;
    result.roots = roots_;
    return result;
  }

 private:
  // An empty path is shown as "/", giving "menu.json: /: the document must be an object". Being
  // noreturn, it can end functions that return a value.
  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) const {
    throw DesignError(file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what);
  }

  std::string NameOf(const Json& node, const std::string& path) const {
    if (!node.is_object()) Fail(path, "a node must be an object");
    if (!node.contains("name") || !node["name"].is_string()) Fail(path + "/name", "a node needs a name");
    return node["name"].get<std::string>();
  }

  // Applies the node's own settings first, then components, then children, whatever the order of
  // the keys. An unknown key fails, so a misspelt setting is reported instead of ignored. The
  // scope is passed down unchanged: the template root, or null in the scene.
  void BuildNode(const Json& j, Node* node, const std::string& path, Node* scope) {
    NameOf(j, path);
    for (auto& [key, value] : j.items()) {
      std::string at = path + "/" + key;
      if (key == "name") continue;
      if (key == "tag") node->SetTag(String(value, at));
      else if (key == "active") node->InitActive(Bool(value, at));
      else if (key == "rect") BuildRect(value, *node, at);
      else if (key == "components" || key == "children") {
        if (!value.is_array()) Fail(at, "must be an array");
      } else Fail(at, "unknown key");
    }
    if (j.contains("components"))
      for (std::size_t i = 0; i < j["components"].size(); ++i)
        BuildComponent(j["components"][i], *node, path + "/components/" + std::to_string(i), scope);
    if (j.contains("children"))
      for (std::size_t i = 0; i < j["children"].size(); ++i) {
        std::string at = path + "/children/" + std::to_string(i);
        // Created under its parent and therefore not added to built_, which tracks roots.
        Node* child = world_.CreateNode(NameOf(j["children"][i], at), node);
        BuildNode(j["children"][i], child, at, scope);
      }
  }

  void BuildRect(const Json& r, Node& node, const std::string& path) {
    if (!r.is_object()) Fail(path, "must be an object");
    Geometry& g = node.Geo();
    for (auto& [key, value] : r.items()) {
      std::string at = path + "/" + key;
      if (key == "anchorMin") g.anchorMin = Vector2(value, at);
      else if (key == "anchorMax") g.anchorMax = Vector2(value, at);
      else if (key == "pivot") g.pivot = Vector2(value, at);
      else if (key == "position") g.position = Vector2(value, at);
      else if (key == "size") g.sizeDelta = Vector2(value, at);
      else if (key == "rotation") g.rotation = Number(value, at);
      else if (key == "scale") g.scale = Vector2(value, at);
      else if (key == "fill") {
        // Keys arrive sorted, so fill runs after anchorMin and anchorMax and replaces them, but
        // before position and size, which still apply. With fill true and size [-20, 0], the
        // anchors span the parent and sizeDelta ends as (-20, 0). False changes nothing.
        if (Bool(value, at)) {
          g.anchorMin = {0, 0};
          g.anchorMax = {1, 1};
          g.sizeDelta = {0, 0};
          g.position = {0, 0};
        }
      } else Fail(at, "unknown rect key");
    }
  }

  void BuildComponent(const Json& j, Node& node, const std::string& path, Node* scope) {
    if (!j.is_object()) Fail(path, "a component must be an object");
    if (!j.contains("type") || !j["type"].is_string()) Fail(path + "/type", "a component needs a type");
    std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = world_.Registry().Find(typeName);
    if (!type) Fail(path + "/type", "unknown component type '" + typeName + "'");
    auto owned = type->create();
    // Kept because ownership moves to the node on the next line; pending references store this
    // pointer too.
    Component* c = owned.get();
    node.AttachComponent(std::move(owned));
    for (auto& [key, value] : j.items()) {
      if (key == "type") continue;
      std::string at = path + "/" + key;
      const FieldInfo* f = type->FindField(key);
      if (!f) Fail(at, "unknown field '" + key + "' of " + typeName);
      SetField(*c, *f, value, at, &node, scope);
    }
  }

  void SetField(Component& c, const FieldInfo& f, const Json& v, const std::string& at, Node* holder, Node* scope) {
    void* addr = f.address(c);
    if (!f.isList) {
      SetValue(c, f, addr, 0, v, at, holder, scope);
      return;
    }
    if (!v.is_array()) Fail(at, "must be a list");
    // Resized once before any element address is taken, since growing a vector can move its
    // elements. The list takes the design's length: a default of three entries given [5] ends as
    // one entry, 5.
    f.listResize(addr, v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
      SetValue(c, f, f.listElement(addr, i), i, v[i], at + "/" + std::to_string(i), holder, scope);
  }

  void SetValue(Component& c, const FieldInfo& f, void* addr, std::size_t index, const Json& v,
                const std::string& at, Node* holder, Node* scope) {
    // Each case must write exactly the type that Describe in the registry tied to the kind,
    // because addr carries no type. For pictures, texts, clips, mixers, templates, nodes and
    // components, null leaves the member as it is.
    switch (f.kind) {
      case FieldKind::Bool: *static_cast<bool*>(addr) = Bool(v, at); return;
      case FieldKind::Int:
        // nlohmann stores 3.0 as a floating-point number, so it is refused here while 3 passes.
        if (!v.is_number_integer()) Fail(at, "must be a whole number");
        *static_cast<int*>(addr) = v.get<int>();
        return;
      case FieldKind::Float: *static_cast<float*>(addr) = Number(v, at); return;
      case FieldKind::String: *static_cast<std::string*>(addr) = String(v, at); return;
      case FieldKind::Vec2: *static_cast<Vec2*>(addr) = Vector2(v, at); return;
      case FieldKind::Vec3: *static_cast<Vec3*>(addr) = Vector3(v, at); return;
      case FieldKind::Color: *static_cast<Color*>(addr) = ColorValue(v, at); return;
      case FieldKind::Enum: f.enumSet(addr, EnumValue(f, v, at)); return;
      case FieldKind::Picture: {
        if (v.is_null()) return;
        // A missing or broken picture is not worth losing the screen: it shows without it.
        std::string error;
        auto pic = world_.Res().LoadPicture(String(v, at), error);
        if (!pic) Log::Error(file_ + ": " + at + ": " + error);
        *static_cast<PicturePtr*>(addr) = pic;
        return;
      }
      case FieldKind::Text: {
        if (v.is_null()) return;
        auto text = world_.Res().LoadText(String(v, at));
        if (!text) Fail(at, "no text resource '" + v.get<std::string>() + "'");
        *static_cast<TextResourcePtr*>(addr) = text;
        return;
      }
      case FieldKind::Clip: {
        if (v.is_null()) return;
        std::string error;
        auto clip = world_.Res().LoadClip(String(v, at), error);
        if (!clip) Log::Error(file_ + ": " + at + ": " + error);  // the screen plays without it
        *static_cast<ClipPtr*>(addr) = clip;
        return;
      }
      case FieldKind::Mixer: {
        if (v.is_null()) return;
        AudioMixer* m = world_.GetAudio().FindMixer(String(v, at));
        if (!m) Fail(at, "no mixer '" + v.get<std::string>() + "'");
        *static_cast<AudioMixer**>(addr) = m;
        return;
      }
      case FieldKind::Template: {
        if (v.is_null()) return;
        std::string name = String(v, at);
        auto it = templates_.find(name);
        if (it == templates_.end()) Fail(at, "unknown template '" + name + "'");
        static_cast<Template*>(addr)->root = it->second->Handle();
        return;
      }
      case FieldKind::Node:
      case FieldKind::ComponentRef:
      case FieldKind::Event:
        // Null is refused for events, so Resolve can rely on having an array.
        if (f.kind == FieldKind::Event && !v.is_array()) Fail(at, "an event must be a list of calls");
        if (!v.is_null()) pending_.push_back({&c, &f, index, v, at, holder, scope});
        return;
    }
  }

  // ---- references ----

  Node* FindNode(const std::string& path, Node* holder, Node* scope) const {
    // These paths begin at the holder: ".", "./Mark", "../Label". Calling rfind with position 0
    // tests for a prefix.
    if (path == "." || path.rfind("./", 0) == 0 || path.rfind("..", 0) == 0)
      return FindRelative(*holder, path);
    // "Canvas/List/Row" splits into "Canvas" and "List/Row"; a path without a slash leaves rest
    // empty and yields the root itself.
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
    // The template's root comes first, so inside a template its name wins over a scene root with
    // the same name. The first match decides: a later root of that name is not tried, even if the
    // rest of the path is not found under the first.
    std::vector<Node*> candidates;
    if (scope) candidates.push_back(scope);
    for (Node* r : roots_) candidates.push_back(r);
    for (Node* r : candidates)
      if (SegmentMatches(*r, first)) return rest.empty() ? r : FindRelative(*r, rest);
    return nullptr;
  }

  static bool SegmentMatches(const Node& n, const std::string& segment) { return n.Name() == segment; }

  // Takes the first component, in the node's order, that has the requested type name, if one was
  // given, and is also accepted. typeid reads the object's real class, so a type name does not
  // match a subclass registered under another name.
  Component* FindComponent(const Json& v, const std::string& at, Node* holder, Node* scope,
                           const std::function<bool(Component*)>& accepts, const std::string& what) {
    std::string path;
    std::string typeName;
    if (v.is_string()) path = v.get<std::string>();
    else if (v.is_object() && v.contains("path") && v["path"].is_string()) {
      path = v["path"].get<std::string>();
      if (v.contains("type")) typeName = String(v["type"], at + "/type");
    } else Fail(at, "must be a path or { \"path\": ..., \"type\": ... }");
    Node* n = FindNode(path, holder, scope);
    if (!n) Fail(at, "no node at '" + path + "'");
    for (auto& comp : n->Components()) {
      const ComponentType* t = world_.Registry().FindByTypeId(typeid(*comp));
      if (!typeName.empty() && (!t || t->name != typeName)) continue;
      if (accepts(comp.get())) return comp.get();
    }
    Fail(at, "no " + (typeName.empty() ? what : typeName) + " on '" + path + "'");
  }

  void Resolve(PendingRef& p) {
    const FieldInfo& f = *p.field;
    void* addr = f.address(*p.component);
    if (f.isList) addr = f.listElement(addr, p.index);
    if (f.kind == FieldKind::Node) {
      std::string path = String(p.value, p.jsonPath);
      Node* n = FindNode(path, p.holder, p.scope);
      if (!n) Fail(p.jsonPath, "no node at '" + path + "'");
      *static_cast<NodeHandle*>(addr) = n->Handle();
    } else if (f.kind == FieldKind::ComponentRef) {
      f.refSet(addr, FindComponent(p.value, p.jsonPath, p.holder, p.scope, f.refAccepts, "matching component"));
    } else {
      // Describe already made this address a UiEventBase pointer, so the cast is exact. Calls are
      // appended in the design's order, the order in which InvokePersistent runs them.
      auto* event = static_cast<UiEventBase*>(addr);
      for (std::size_t i = 0; i < p.value.size(); ++i)
        event->persistent.push_back(BoundCall(p.value[i], p.jsonPath + "/" + std::to_string(i), p.holder, p.scope));
    }
  }

  PersistentCall BoundCall(const Json& j, const std::string& at, Node* holder, Node* scope) {
    if (!j.is_object()) Fail(at, "a bound call must be an object");
    for (auto& [key, _] : j.items())
      if (key != "target" && key != "type" && key != "method" && key != "arg") Fail(at + "/" + key, "unknown key");
    if (!j.contains("method")) Fail(at + "/method", "a bound call needs a method");
    if (!j.contains("target")) Fail(at + "/target", "a bound call needs a target");
    std::string method = String(j["method"], at + "/method");
    Json target = j["target"];
    // Folds a type beside the target into the object form that FindComponent reads: target
    // "Canvas/Quiz" with type "MCQManager" becomes { "path": "Canvas/Quiz", "type": "MCQManager"
    // }. The target must then be a plain path, as "path" has to be a string.
    if (j.contains("type")) target = Json{{"path", j["target"]}, {"type", j["type"]}};
    const MethodInfo* info = nullptr;
    // The check doubles as the search for the operation: FindComponent returns at the first
    // component accepted, so info then belongs to c and is not null. Without a type, the call
    // binds to the first component on the node that has the method.
    Component* c = FindComponent(target, at + "/target", holder, scope, [&](Component* comp) {
      const ComponentType* t = world_.Registry().FindByTypeId(typeid(*comp));
      info = t ? t->FindMethod(method) : nullptr;
      return info != nullptr;
    }, "component with an operation '" + method + "'");
    PersistentCall call;
    call.target = Ref<Component>(c);
    call.method = method;
    // hasArg marks a fixed argument, which InvokePersistent passes instead of the event's value. A
    // null still counts as given, so a text operation can be bound to an empty resource.
    if (j.contains("arg")) {
      call.hasArg = true;
      call.arg = Argument(info->arg, j["arg"], at + "/arg", holder, scope);
    }
    return call;
  }

  // Returns the C++ type that belongs to the kind, because MethodInfo::invoke falls back to a
  // default value when the stored type differs. A JSON value of the wrong type fails here, at load
  // time.
  MethodArg Argument(ArgKind kind, const Json& v, const std::string& at, Node* holder, Node* scope) {
    switch (kind) {
      case ArgKind::None: Fail(at, "this operation takes no argument");
      case ArgKind::Bool: return Bool(v, at);
      case ArgKind::Int:
        if (!v.is_number_integer()) Fail(at, "must be a whole number");
        return v.get<int>();
      case ArgKind::Float: return Number(v, at);
      case ArgKind::String: return String(v, at);
      case ArgKind::Vec2: return Vector2(v, at);
      case ArgKind::Node: {
        // The path can be followed at once, since bound calls are read in Resolve, when the nodes
        // exist.
        Node* n = FindNode(String(v, at), holder, scope);
        if (!n) Fail(at, "no node at '" + v.get<std::string>() + "'");
        return n->Handle();
      }
      case ArgKind::Text: {
        if (v.is_null()) return TextResourcePtr{};
        auto t = world_.Res().LoadText(String(v, at));
        if (!t) Fail(at, "no text resource '" + v.get<std::string>() + "'");
        return t;
      }
    }
    Fail(at, "unsupported argument");
  }

  // ---- plain values ----

  bool Bool(const Json& v, const std::string& at) const {
    if (!v.is_boolean()) Fail(at, "must be true or false");
    return v.get<bool>();
  }
  float Number(const Json& v, const std::string& at) const {
    if (!v.is_number()) Fail(at, "must be a number");
    return v.get<float>();
  }
  std::string String(const Json& v, const std::string& at) const {
    if (!v.is_string()) Fail(at, "must be a text");
    return v.get<std::string>();
  }
  Vec2 Vector2(const Json& v, const std::string& at) const {
    // The size test comes before the element reads so that they stay in range.
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) Fail(at, "must be [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
  }
  Vec3 Vector3(const Json& v, const std::string& at) const {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      Fail(at, "must be [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  Color ColorValue(const Json& v, const std::string& at) const {
    Color c;
    if (v.is_string()) {
      if (!ParseColorName(v.get<std::string>(), c)) Fail(at, "not a colour: " + v.get<std::string>());
      return c;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Fail(at, "must be \"#RRGGBB\" or [r, g, b, a]");
    for (auto& e : v)
      if (!e.is_number()) Fail(at, "colour parts must be numbers");
    // Alpha defaults to 1: [1, 0.5, 0] gives (1, 0.5, 0, 1). Parts are stored without clamping.
    c = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    return c;
  }
  int EnumValue(const FieldInfo& f, const Json& v, const std::string& at) const {
    // A whole number is taken as the value itself. A name gives its position in enumNames, so with
    // names Left, Center, Right the text "Right" gives 2; the names must be registered in value
    // order from 0.
    if (v.is_number_integer()) return v.get<int>();
    std::string name = String(v, at);
    for (std::size_t i = 0; i < f.enumNames.size(); ++i)
      if (f.enumNames[i] == name) return static_cast<int>(i);
    Fail(at, "unknown value '" + name + "'");
  }

  World& world_;
  std::string file_;
  std::vector<Node*> built_;
  std::vector<Node*> roots_;
  std::map<std::string, Node*> templates_;
  std::vector<PendingRef> pending_;
};

}  // namespace

DesignResult LoadDesignText(World& world, const std::string& text, const std::string& fileName) {
  Json doc;
  // Parsing happens before the world is touched, so malformed JSON leaves nothing to undo.
  try {
    doc = Json::parse(text);
  } catch (const Json::parse_error& e) {
    DesignResult r;
    r.error = fileName + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    return r;
  }
  return Builder(world, fileName).Build(doc);
}

DesignResult LoadDesignFile(World& world, const std::string& path) {
  // Binary mode keeps line endings as they are, so the byte position in a parse error matches the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    DesignResult r;
    r.error = path + ": cannot open the file";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadDesignText(world, ss.str(), path);
}

}  // namespace platform
