#pragma once
// Base of everything a Ref can point at (game objects and components), and Ref<T> itself.
//
// Every Object owns a slot in a process-wide table. A Ref stores the slot index and the
// slot's generation; when the object is deleted the generation moves on, so every Ref to it
// reads as null from then on. That is the engine's "does it still exist" test: `if (ref)`.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct ObjectHandle {
    uint32_t index = 0;      ///< slot in the object table; 0 is never used
    uint32_t generation = 0; ///< must match the slot's generation to resolve
    constexpr bool operator==(const ObjectHandle&) const = default;
    constexpr bool isNull() const { return index == 0; }
};

class Object;

namespace detail {
/// The process-wide object table. In the header so that resolving a handle (every Ref read) is
/// inlined where it happens.
struct ObjectSlot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<ObjectSlot> slots{1}; // slot 0 is the null handle
    std::vector<uint32_t> freeList;
    size_t live = 0;
    int nextId = 1;
};
/// Made on first use, so objects may be created during static initialisation.
inline ObjectTable& objectTable() {
    static ObjectTable t;
    return t;
}

/// Moves on whenever anything that decides which components hear a contact may have changed,
/// anywhere: a component that hears contacts or a collider deleted, an object or component marked
/// for destruction, an object's listeners changed, an object with listeners activated or
/// deactivated, a collider put on another body while contacts are being told.
/// Contact delivery remembers each touching pair's receivers and trusts them while it stays put.
inline uint64_t receiversEpoch = 1;
inline void receiversChanged() {
    ++receiversEpoch;
}
} // namespace detail

class Object {
public:
    virtual ~Object();
    /// Handle of this object, for Ref and for remapping references.
    ObjectHandle handle() const { return m_handle; }
    /// An int unique to this object for the whole run.
    int instanceId() const { return m_instanceId; }
    /// Resolves a handle; nullptr when the object is gone.
    static Object* resolve(ObjectHandle h) {
        if (h.index == 0) return nullptr;
        const detail::ObjectTable& t = detail::objectTable();
        if (h.index >= t.slots.size()) return nullptr;
        const detail::ObjectSlot& s = t.slots[h.index];
        return s.generation == h.generation ? s.ptr : nullptr;
    }
    /// Number of live objects (diagnostics and leak checks in tests).
    static size_t liveCount();

protected:
    Object();
    /// A copy is a new object: it gets its own slot and identity.
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }

private:
    ObjectHandle m_handle;
    int m_instanceId = 0;
};

/// Generation-checked reference to an Object of type T. Reads as null once the target is deleted.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_h(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}
    Ref(T& p) : m_h(static_cast<const Object&>(p).handle()) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& o) : m_h(o.handle()) {}

    /// The target, or nullptr once it is gone.
    T* get() const { return static_cast<T*>(Object::resolve(m_h)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    /// Two refs are equal when they name the same object (dead refs compare equal to null only).
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    ObjectHandle handle() const { return m_h; }
    static Ref fromHandle(ObjectHandle h) {
        Ref r;
        r.m_h = h;
        return r;
    }
    void reset() { m_h = {}; }

private:
    ObjectHandle m_h;
};

} // namespace engine
