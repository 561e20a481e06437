#pragma once
// Component types by name, for content documents: {"components": {"HealthScript": {...}}}.
//
// Each component registers itself once, in its own .cpp, at file scope:
//
//     ENGINE_REGISTER_COMPONENT(HealthScript)
//
// The registration runs during static initialisation; the engine and game libraries are linked
// whole-archive, so these registrations are kept even though nothing refers to them.
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();

    /// The process-wide registry (safe to use during static initialisation).
    static ComponentRegistry& instance();

    /// Registers `make` under `name`. A second registration of the same name keeps the first and is
    /// remembered in duplicates() (the content check reports it). Returns true when added.
    bool add(std::string name, Factory make);
    /// A new default-constructed component of that type, not attached; nullptr for an unknown name.
    std::unique_ptr<Component> create(std::string_view name) const;
    bool contains(std::string_view name) const;
    /// Every registered name, sorted.
    std::vector<std::string> typeNames() const;
    /// Names registered more than once.
    const std::vector<std::string>& duplicates() const { return m_duplicates; }

private:
    std::map<std::string, Factory, std::less<>> m_factories;
    std::vector<std::string> m_duplicates;
};

/// Registers T under T::staticTypeName() (the name ENGINE_COMPONENT gave it).
template <class T> bool registerComponent() {
    return ComponentRegistry::instance().add(
        T::staticTypeName(), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
}

} // namespace engine

#define ENGINE_CORE_CAT2(a, b) a##b
#define ENGINE_CORE_CAT(a, b) ENGINE_CORE_CAT2(a, b)
/// Registers a component type by its name. Put it at file scope in the component's .cpp.
#define ENGINE_REGISTER_COMPONENT(Type)                                                                      \
    [[maybe_unused]] static const bool ENGINE_CORE_CAT(engineComponentRegistered_, __LINE__) =             \
        ::engine::registerComponent<Type>();
