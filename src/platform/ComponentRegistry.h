/*
 * Turns C++ member pointers into tables that code can use without knowing the component's class.
 * Add creates a ComponentType and hands a TypeBuilder to the describe callback; Field and Method
 * wrap each member pointer in closures and append them. A reader finds an entry by name, asks it
 * for an address and casts the void pointer to the type that kind stands for. The registry owns
 * the types and indexes them by name and by C++ type.
 */
#pragma once
// The registry of component types: a factory, a table of fields by their code names (what a
// screen design may set, and what cloning copies), and a table of operations by name (what
// persistent calls and delayed calls may invoke). One loader and one cloner serve every type.
//
//   registry.Add<MCQManager>("MCQManager", [](auto& t) {
//     t.Field("questionUIPrefab", &MCQManager::questionUIPrefab);
//     t.Method("CorrectMyAnswer", &MCQManager::CorrectMyAnswer);
//   });
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Clip.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/NodeHandle.h"
#include "platform/Resources.h"
#include "platform/UiEvent.h"

namespace platform {

class AudioMixer;

// A reference to a template of the screen design (a prebuilt, inert subtree).
struct Template {
  NodeHandle root;
  explicit operator bool() const { return static_cast<bool>(root); }
};

enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Color, Enum,
  Node, ComponentRef, Template, Picture, Text, Clip, Mixer, Event
};

struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;
  bool isList = false;
  // Returns the address of the member inside the given component, which must be of the class the
  // field was registered for. For a list this is the vector itself, and listElement gives the
  // addresses to cast by kind.
  std::function<void*(Component&)> address;
  // Lists: size, resize, element address.
  std::function<std::size_t(void*)> listSize;
  std::function<void(void*, std::size_t)> listResize;
  std::function<void*(void*, std::size_t)> listElement;
  // Component references: does the component fit, set and read the reference at an address.
  std::string refTypeName;
  std::function<bool(Component*)> refAccepts;
  std::function<void(void*, Component*)> refSet;
  std::function<Component*(void*)> refGet;
  // Enumerations: the names of the values 0, 1, 2, ...
  std::vector<std::string> enumNames;
  std::function<void(void*, int)> enumSet;
  std::function<int(void*)> enumGet;
};

enum class ArgKind { None, Bool, Int, Float, String, Node, Text, Vec2 };

struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  // The component must be of the registered class, because the closure downcasts it unchecked.
  std::function<void(Component&, const MethodArg&)> invoke;
};

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
};

// These traits tell Ref and vector members from plain ones at compile time and expose the wrapped
// type, so a vector of Ref is taken apart in two steps, first by Field and then by Describe.
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Type = U; };
template <class T> struct IsVector : std::false_type {};
template <class U> struct IsVector<std::vector<U>> : std::true_type { using Type = U; };

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  // B is T or a base of T (fields and operations may be inherited).
  template <class F, class B>
  TypeBuilder& Field(const std::string& name, F B::*member, std::vector<std::string> enumNames = {}) {
    static_assert(std::is_base_of_v<B, T>);
    FieldInfo f;
    f.name = name;
    f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    if constexpr (IsVector<F>::value) {
      using E = typename IsVector<F>::Type;
      f.isList = true;
      f.listSize = [](void* p) { return static_cast<F*>(p)->size(); };
      // Resizing may move the elements, so addresses from listElement hold only until the next
      // resize.
      f.listResize = [](void* p, std::size_t n) { static_cast<F*>(p)->resize(n); };
      f.listElement = [](void* p, std::size_t i) -> void* { return &(*static_cast<F*>(p))[i]; };
      Describe<E>(f, std::move(enumNames));
    } else {
      Describe<F>(f, std::move(enumNames));
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // The result of the operation, if it has one, is dropped.
  template <class R, class B>
  TypeBuilder& Method(const std::string& name, R (B::*fn)()) {
    type_.methods.push_back({name, ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class R, class B, class A>
  TypeBuilder& Method(const std::string& name, R (B::*fn)(A)) {
    using D = std::remove_cvref_t<A>;
    MethodInfo m{name, KindOf<D>(), {}};
    m.invoke = [fn](Component& c, const MethodArg& arg) {
      // The stored value must have exactly the parameter's type; nothing is converted. An int
      // operation bound to an event that carries a float runs with 0, the default value.
      if (const D* v = std::get_if<D>(&arg))
        (static_cast<T&>(c).*fn)(*v);
      else
        (static_cast<T&>(c).*fn)(D{});
    };
    type_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  // Picks the kind from the parameter type without const and reference, so a const std::string&
  // parameter becomes String. An unlisted type stops the build; the assertion depends on D so that
  // it fires just when that branch is chosen.
  template <class D>
  static ArgKind KindOf() {
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, NodeHandle>) return ArgKind::Node;
    else if constexpr (std::is_same_v<D, TextResourcePtr>) return ArgKind::Text;
    else if constexpr (std::is_same_v<D, Vec2>) return ArgKind::Vec2;
    else static_assert(sizeof(D) == 0, "unsupported operation argument");
  }

  // For a list, F is the element type, so kind describes one element while isList marks the vector
  // around it.
  template <class F>
  static void Describe(FieldInfo& f, std::vector<std::string> enumNames) {
    if constexpr (std::is_same_v<F, bool>) f.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int>) f.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<F, float>) f.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>) f.kind = FieldKind::String;
    else if constexpr (std::is_same_v<F, platform::Vec2>) f.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<F, platform::Vec3>) f.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<F, platform::Color>) f.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<F, NodeHandle>) f.kind = FieldKind::Node;
    else if constexpr (std::is_same_v<F, platform::Template>) f.kind = FieldKind::Template;
    else if constexpr (std::is_same_v<F, PicturePtr>) f.kind = FieldKind::Picture;
    else if constexpr (std::is_same_v<F, TextResourcePtr>) f.kind = FieldKind::Text;
    else if constexpr (std::is_same_v<F, ClipPtr>) f.kind = FieldKind::Clip;
    else if constexpr (std::is_same_v<F, AudioMixer*>) f.kind = FieldKind::Mixer;
    else if constexpr (std::is_base_of_v<UiEventBase, F>) {
      f.kind = FieldKind::Event;
      // Readers cast an event address to UiEventBase, so the pointer is converted here while F is
      // still known; a void pointer cast straight to a base could miss an offset. The old closure
      // is copied into inner before f.address is replaced.
      f.address = [inner = f.address](Component& c) -> void* {
        return static_cast<UiEventBase*>(static_cast<F*>(inner(c)));
      };
    } else if constexpr (std::is_enum_v<F>) {
      f.kind = FieldKind::Enum;
      f.enumNames = std::move(enumNames);
      f.enumSet = [](void* p, int v) { *static_cast<F*>(p) = static_cast<F>(v); };
      f.enumGet = [](void* p) { return static_cast<int>(*static_cast<F*>(p)); };
    } else if constexpr (IsRef<F>::value) {
      using U = typename IsRef<F>::Type;
      f.kind = FieldKind::ComponentRef;
      // dynamic_cast also accepts classes derived from U, and the test gives false for null.
      f.refAccepts = [](Component* c) { return dynamic_cast<U*>(c) != nullptr; };
      f.refSet = [](void* p, Component* c) { *static_cast<F*>(p) = Ref<U>(dynamic_cast<U*>(c)); };
      f.refGet = [](void* p) -> Component* { return static_cast<F*>(p)->Get(); };
    } else {
      static_assert(sizeof(F) == 0, "unsupported field type");
    }
  }

  ComponentType& type_;
};

class ComponentRegistry {
 public:
  // Fields and methods are complete before the type is stored, so FieldInfo and MethodInfo
  // pointers handed out later are not moved by a growing vector.
  template <class T>
  void Add(const std::string& name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->create = [] { return std::make_unique<T>(); };
    TypeBuilder<T> builder(*type);
    if (describe) describe(builder);
    // Must come before the move below, which empties type. The raw pointer stays good because
    // moving a unique_ptr leaves the object where it is.
    byType_[std::type_index(typeid(T))] = type.get();
    byName_[name] = std::move(type);
  }
  const ComponentType* Find(const std::string& name) const;
  // Matches the exact class; an unregistered subclass of a registered type gives null.
  const ComponentType* FindByTypeId(const std::type_info& id) const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
};

// Registers the engine's own components (controls, layouts, scaler, sound channel, ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace platform
