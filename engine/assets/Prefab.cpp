/*
 * Fills a prefab field from a content path, either in code, where a failed lookup is logged and
 * gives an empty prefab, or through two functions that the field traits reach by pointer. The
 * template itself stays owned by the library.
 */
#include "engine/assets/Prefab.h"

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Log.h"

namespace engine {

Prefab Prefab::load(std::string_view path) {
    Prefab p;
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, path);
    if (!res.root) {
        log::error("Prefab \"{}\": {}", path, res.error);
        return p;
    }
    p.m_path = std::string(path);
    p.m_root = Ref<GameObject>(res.root);
    return p;
}

namespace detail {
std::string prefabAssetName(const void* field) {
    return static_cast<const Prefab*>(field)->path();
}

void setPrefabByName(void* field, const std::string& name) {
    auto& p = *static_cast<Prefab*>(field);
    if (name.empty()) {
        p = Prefab();
        return;
    }
    auto res = PrefabLibrary::instance().get(PrefabLibrary::Kind::Prefab, name);
    // Path and root change together, so a failed lookup leaves both as they were.
    if (!res.root) return;
    p.m_path = name;
    p.m_root = Ref<GameObject>(res.root);
}
} // namespace detail

} // namespace engine
