/*
 * Keeps the table that turns handles into live objects. Construction, copying included, takes a
 * slot and destruction gives it back through a free list, so indices are reused, the latest freed
 * first. The generation tells successive owners of a slot apart.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{1}; // slot 0 is the null handle
    std::vector<uint32_t> freeList;
    size_t live = 0;
    int nextId = 1;
};
Table& table() {
    static Table t;
    return t;
}

ObjectHandle allocate(Object* o) {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].ptr = o;
    ++t.live;
    return {index, t.slots[index].generation};
}
} // namespace

Object::Object() : m_handle(allocate(this)), m_instanceId(table().nextId++) {}
Object::Object(const Object&) : m_handle(allocate(this)), m_instanceId(table().nextId++) {}

Object::~Object() {
    Table& t = table();
    Slot& s = t.slots[m_handle.index];
    s.ptr = nullptr;
    // Outdates old handles before the slot is reused: after {5, 1} is deleted, the next owner gets
    // {5, 2}, and resolving {5, 1} gives null.
    ++s.generation;
    t.freeList.push_back(m_handle.index);
    --t.live;
}

Object* Object::resolve(ObjectHandle h) {
    if (h.index == 0) return nullptr;
    Table& t = table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index];
    return s.generation == h.generation ? s.ptr : nullptr;
}

size_t Object::liveCount() { return table().live; }

} // namespace engine
