/*
 * Takes a table slot for each Object as it is constructed and gives it back on destruction,
 * reusing the most recently freed slot first.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
using Table = detail::ObjectTable;
Table& table() {
    return detail::objectTable();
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
    detail::ObjectSlot& s = t.slots[m_handle.index];
    s.ptr = nullptr;
    // Must change before the slot is reused: handle {5, 1} goes dead here, and the next object in
    // slot 5 gets {5, 2}.
    ++s.generation;
    t.freeList.push_back(m_handle.index);
    --t.live;
}

size_t Object::liveCount() { return table().live; }

} // namespace engine
