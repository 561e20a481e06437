/*
 * Keeps scene sources by name and an ordered build list, and checks load requests against them. A
 * load by index becomes a load by name, and an accepted request only sets m_pending, leaving the
 * active scene as it is. Questions about the active scene go to m_engine, which must be set first.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

void SceneManager::registerScene(const std::string& name, SceneSource source) {
    // Registering a name again replaces its source.
    m_sources[name] = std::move(source);
}

bool SceneManager::hasScene(const std::string& name) const { return m_sources.count(name) != 0; }

void SceneManager::setBuildList(std::vector<std::string> names) { m_buildList = std::move(names); }

int SceneManager::buildIndexOf(const std::string& name) const {
    auto it = std::find(m_buildList.begin(), m_buildList.end(), name);
    return it == m_buildList.end() ? -1 : static_cast<int>(it - m_buildList.begin());
}

void SceneManager::load(const std::string& name) {
    if (!hasScene(name)) {
        log::error("Scene '{}' couldn't be loaded because it is not a known scene; staying in '{}'", name,
                   activeName());
        return;
    }
    // A later request replaces one that is still pending.
    m_pending = name;
}

void SceneManager::load(int buildIndex) {
    // Tested before the cast to size_t, so the -1 of buildIndexOf is refused here.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        log::error("Scene with build index {} couldn't be loaded: the build list has {} scenes; staying in '{}'",
                   buildIndex, m_buildList.size(), activeName());
        return;
    }
    load(m_buildList[static_cast<size_t>(buildIndex)]);
}

void SceneManager::reload() { load(activeName()); }

const std::string& SceneManager::activeName() const { return m_engine->activeScene().name(); }

int SceneManager::activeBuildIndex() const { return m_engine->activeScene().buildIndex(); }

Scene& SceneManager::activeScene() const { return m_engine->activeScene(); }

} // namespace engine
