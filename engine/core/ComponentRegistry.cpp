/*
 * Keeps a sorted table from type names to factory functions, which add fills and create looks up.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {

ComponentRegistry& ComponentRegistry::instance() {
    // Built on first use, so registrations from other source files work in whatever order static
    // initialisers run.
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::add(std::string name, Factory make) {
    if (!make || name.empty()) return false;
    if (m_factories.count(name)) {
        // Each repeat is appended, so a name registered three times appears here twice.
        m_duplicates.push_back(std::move(name));
        return false;
    }
    m_factories.emplace(std::move(name), make);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second();
}

bool ComponentRegistry::contains(std::string_view name) const {
    return m_factories.find(name) != m_factories.end();
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> out;
    out.reserve(m_factories.size());
    for (auto& [name, make] : m_factories)
        out.push_back(name);
    return out;
}

} // namespace engine
