#pragma once
// A prefab template field: content names it by path, code copies it with instantiate.
//
//     engine::Prefab enemy;                       // in the component
//     f("enemy", enemy);                          // in reflect; content: "enemy": "fighters/enemy_basic"
//     if (enemy) engine::instantiate(*enemy, pos); // at run time
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <string>
#include <string_view>

namespace engine {

namespace detail {
std::string prefabAssetName(const void* field);
void setPrefabByName(void* field, const std::string& name);
} // namespace detail

class Prefab {
public:
    Prefab() = default;
    /// The template content/prefabs/<path>.json (loaded on first use; logs why when it fails).
    static Prefab load(std::string_view path);

    /// The path it was set from ("" when empty).
    const std::string& path() const { return m_path; }
    /// The template root, or nullptr (empty, failed to load, or templates cleared).
    GameObject* get() const { return m_root.get(); }
    explicit operator bool() const { return get() != nullptr; }
    GameObject& operator*() const { return *get(); }
    GameObject* operator->() const { return get(); }

private:
    friend void detail::setPrefabByName(void*, const std::string&);
    std::string m_path;
    Ref<GameObject> m_root;
};

template <> struct FieldTraits<Prefab> {
    static const FieldType& type() {
        static const FieldType t = [] {
            FieldType f{FieldKind::Asset, "Prefab"};
            f.getAssetName = &detail::prefabAssetName;
            f.setAssetName = &detail::setPrefabByName;
            return f;
        }();
        return t;
    }
};

} // namespace engine
