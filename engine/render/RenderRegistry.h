#pragma once
// Lists of live renderers kept by the components themselves (on enable / disable), so the
// render system never searches the scene. A slot is not copied: a copy starts unlisted.
#include <algorithm>
#include <vector>

namespace engine::detail {

struct RegistrySlot {
    int index = -1;
    RegistrySlot() = default;
    RegistrySlot(const RegistrySlot&) {}
    RegistrySlot& operator=(const RegistrySlot&) { return *this; }
};

/// Unordered list with O(1) removal; T has a member `RegistrySlot m_slot`.
template <class T> void registryAdd(std::vector<T*>& list, T* item) {
    if (item->m_slot.index >= 0) return;
    item->m_slot.index = static_cast<int>(list.size());
    list.push_back(item);
}
template <class T> void registryRemove(std::vector<T*>& list, T* item) {
    const int i = item->m_slot.index;
    if (i < 0) return;
    T* last = list.back();
    list[static_cast<size_t>(i)] = last;
    last->m_slot.index = i;
    list.pop_back();
    item->m_slot.index = -1;
}

} // namespace engine::detail
