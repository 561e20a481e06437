#pragma once
// Field reflection: a component lists its editor fields and its public handlers once,
//
//     void reflect(Fields& f) override { f("health", health); f.handler("death", &HealthScript::death); }
//
// and every visitor (the content loader, reference remapping in instantiate, debug views)
// walks the same list. A field is described by a FieldType, built from the C++ type by
// FieldTraits<T>. Modules add kinds for their own types (sprites, clips, templates) by
// specialising FieldTraits with kind Asset.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Transform;
class Fields;

/// Event is a UI event (engine/core/Event.h): bindings of a target object's handler plus code listeners.
/// Struct is a plain value type with its own `void reflect(Fields&)` (an entry of an editor list).
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Color, Color32, Enum, Array, Ref, Asset, Event, Struct };

struct EnumInfo {
    std::vector<std::pair<std::string, int>> values; ///< name -> value
};

/// Specialise to give an enum's names: template<> const EnumInfo& enumInfo<MyEnum>() {...}
template <class E> const EnumInfo& enumInfo();

/// What a Ref field may point at.
enum class RefTarget { GameObject, Transform, Component };

struct FieldType {
    FieldKind kind;
    const char* typeName; ///< for messages: "int", "Ref<Rigidbody2D>", "AudioClip", ...

    // Enum: read/write the value as int.
    const EnumInfo* enumInfo = nullptr;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // Array: element type and element access.
    const FieldType* element = nullptr;
    size_t (*arraySize)(const void*) = nullptr;
    void (*arrayResize)(void*, size_t) = nullptr;
    void* (*arrayAt)(void*, size_t) = nullptr;

    // Ref: the handle inside, and how to find a fitting target on an object.
    RefTarget refTarget = RefTarget::GameObject;
    ObjectHandle (*getHandle)(const void*) = nullptr;
    void (*setHandle)(void*, ObjectHandle) = nullptr;
    /// For a component ref: the matching component on `go` (nullptr when there is none).
    Object* (*findOn)(GameObject& go) = nullptr;
    /// True if `o` is an acceptable target (right type).
    bool (*accepts)(Object* o) = nullptr;

    // Asset: opaque to the core; the asset module reads `typeName` and uses these.
    std::string (*getAssetName)(const void*) = nullptr;
    void (*setAssetName)(void*, const std::string&) = nullptr; ///< resolves by name; no-op if absent

    // Struct: visits the value's own fields.
    void (*reflectStruct)(void* value, Fields& f) = nullptr;

    /// Compound values (events, arrays of them) that hold references inside: reports each inner
    /// reference to `f.nestedRef`, named after `name` ("onClick[0].target"). Null for other kinds.
    void (*visitNested)(void* value, std::string_view name, Fields& f) = nullptr;
};

template <class T, class Enable = void> struct FieldTraits; // undefined: not a field type

#define ENGINE_SIMPLE_FIELD(T, K, N)                                                                       \
    template <> struct FieldTraits<T> {                                                                     \
        static const FieldType& type() {                                                                    \
            static const FieldType t{FieldKind::K, N};                                                      \
            return t;                                                                                       \
        }                                                                                                   \
    };
ENGINE_SIMPLE_FIELD(bool, Bool, "bool")
ENGINE_SIMPLE_FIELD(int, Int, "int")
ENGINE_SIMPLE_FIELD(float, Float, "float")
ENGINE_SIMPLE_FIELD(std::string, String, "string")
ENGINE_SIMPLE_FIELD(Vec2, Vec2, "vector2")
ENGINE_SIMPLE_FIELD(Vec3, Vec3, "vector3")
ENGINE_SIMPLE_FIELD(Color, Color, "colour")
ENGINE_SIMPLE_FIELD(Color32, Color32, "colour32")
#undef ENGINE_SIMPLE_FIELD

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Enum, "enum"};
            f.enumInfo = &enumInfo<E>();
            f.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
            f.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
            return f;
        }();
        return t;
    }
};

template <class T> struct FieldTraits<std::vector<T>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Array, "array"};
            f.element = &FieldTraits<T>::type();
            f.arraySize = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
            f.arrayResize = [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
            f.arrayAt = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
            if (f.element->visitNested)
                f.visitNested = [](void* p, std::string_view name, Fields& fs) {
                    auto& v = *static_cast<std::vector<T>*>(p);
                    const FieldType& el = FieldTraits<T>::type();
                    for (size_t i = 0; i < v.size(); ++i)
                        el.visitNested(&v[i], std::string(name) + "[" + std::to_string(i) + "]", fs);
                };
            return f;
        }();
        return t;
    }
};

namespace detail {
// Defined in Fields.cpp / by the core so that this header does not need GameObject.
Object* findTransformOn(GameObject& go);
Object* asGameObject(Object* o);
Object* gameObjectAsObject(GameObject& go);
template <class T> Object* findComponentOn(GameObject& go);
} // namespace detail

template <class T> struct FieldTraits<Ref<T>> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Ref, "reference"};
            f.getHandle = [](const void* p) { return static_cast<const Ref<T>*>(p)->handle(); };
            f.setHandle = [](void* p, ObjectHandle h) { *static_cast<Ref<T>*>(p) = Ref<T>::fromHandle(h); };
            if constexpr (std::is_same_v<T, GameObject>) {
                f.refTarget = RefTarget::GameObject;
                f.typeName = "GameObject";
                f.findOn = [](GameObject& go) -> Object* { return detail::gameObjectAsObject(go); };
                f.accepts = [](Object* o) { return detail::asGameObject(o) != nullptr; };
            } else if constexpr (std::is_same_v<T, Transform>) {
                f.refTarget = RefTarget::Transform;
                f.typeName = "Transform";
                f.findOn = [](GameObject& go) -> Object* { return detail::findTransformOn(go); };
                f.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
            } else {
                f.refTarget = RefTarget::Component;
                if constexpr (requires { T::staticTypeName(); }) f.typeName = T::staticTypeName();
                else f.typeName = typeid(T).name(); // abstract bases: the loader demangles it
                f.findOn = [](GameObject& go) -> Object* { return detail::findComponentOn<T>(go); };
                f.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
            }
            return f;
        }();
        return t;
    }
};

/// Argument kinds a UI-bindable handler may take.
enum class HandlerArg { None, Int, Float, String };

struct HandlerCall {
    int i = 0;
    float f = 0;
    std::string s;
};

/// A public operation a scene can bind to (a button's click, a slider's change, ...).
struct Handler {
    std::string name;
    HandlerArg arg = HandlerArg::None;
    std::function<void(Component&, const HandlerCall&)> invoke;
};

/// Visitor over a component's fields and handlers.
class Fields {
public:
    virtual ~Fields() = default;
    /// Called once per field with a pointer to the value and its type description.
    virtual void field(std::string_view name, void* value, const FieldType& type) = 0;
    /// Called once per handler; most visitors ignore handlers.
    virtual void handler(const Handler&) {}
    /// Declares the range that the numeric field `name` (each part of a vector field) keeps when
    /// set from content, right after the field: f("mass", m_mass); f.range("mass", 0.001, 1e5);
    /// The content loader refuses values outside it; other visitors ignore ranges.
    virtual void range(std::string_view /*name*/, double /*min*/, double /*max*/) {}
    /// Declares that the string field `name` is a path inside the content folder, right after
    /// the field: f("font", font); f.contentPath("font"); The content loader refuses absolute
    /// paths and paths with a ".." part; other visitors ignore it.
    virtual void contentPath(std::string_view /*name*/) {}
    /// A reference held inside a compound field (an event's target), reported right after that
    /// field. By default it is passed on as a plain Ref field, so visitors that only care about
    /// references (remapping copies in instantiate) need nothing more; visitors that handle the
    /// compound value whole (the content loader) override this to skip them.
    virtual void nestedRef(std::string_view path, void* value, const FieldType& type) { field(path, value, type); }

    template <class T> void operator()(std::string_view name, T& value) {
        const FieldType& t = FieldTraits<T>::type();
        field(name, &value, t);
        if (t.visitNested) t.visitNested(&value, name, *this);
    }

    /// Declares a public handler `void C::m()`, `void C::m(int)`, `(float)` or `(std::string)`.
    template <class C> void handler(std::string name, void (C::*m)()) {
        handler(Handler{std::move(name), HandlerArg::None,
                        [m](Component& c, const HandlerCall&) { (static_cast<C&>(c).*m)(); }});
    }
    template <class C> void handler(std::string name, void (C::*m)(int)) {
        handler(Handler{std::move(name), HandlerArg::Int,
                        [m](Component& c, const HandlerCall& a) { (static_cast<C&>(c).*m)(a.i); }});
    }
    template <class C> void handler(std::string name, void (C::*m)(float)) {
        handler(Handler{std::move(name), HandlerArg::Float,
                        [m](Component& c, const HandlerCall& a) { (static_cast<C&>(c).*m)(a.f); }});
    }
    template <class C> void handler(std::string name, void (C::*m)(std::string)) {
        handler(Handler{std::move(name), HandlerArg::String,
                        [m](Component& c, const HandlerCall& a) { (static_cast<C&>(c).*m)(a.s); }});
    }
};

namespace detail {
/// Passes the references inside a struct on to the outer visitor as nested references ("list[2].target").
class NestedForward final : public Fields {
public:
    NestedForward(Fields& out, std::string_view prefix) : m_out(out), m_prefix(prefix) {}
    void field(std::string_view name, void* value, const FieldType& type) override {
        if (type.kind == FieldKind::Ref || type.kind == FieldKind::Array) m_out.nestedRef(path(name), value, type);
    }
    void nestedRef(std::string_view p, void* value, const FieldType& type) override {
        m_out.nestedRef(path(p), value, type);
    }

private:
    std::string path(std::string_view name) const { return m_prefix + "." + std::string(name); }
    Fields& m_out;
    std::string m_prefix;
};
} // namespace detail

/// A plain struct with `void reflect(Fields&)` (not a component) is a Struct field: content writes
/// it as an object of its fields. References inside are reported as nested references.
template <class S>
    requires(std::is_class_v<S> && !std::is_base_of_v<Component, S> && requires(S& s, Fields& f) { s.reflect(f); })
struct FieldTraits<S> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Struct, "object"};
            f.reflectStruct = [](void* p, Fields& fs) { static_cast<S*>(p)->reflect(fs); };
            f.visitNested = [](void* p, std::string_view name, Fields& fs) {
                detail::NestedForward fwd(fs, name);
                static_cast<S*>(p)->reflect(fwd);
            };
            return f;
        }();
        return t;
    }
};

} // namespace engine
