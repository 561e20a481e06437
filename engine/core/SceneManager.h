#pragma once
// Scene sources by name, the build list, and load requests (carried out at the start of the next frame).
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class Scene;

/// Fills a fresh scene with its objects. Returns false (after logging why) if it cannot;
/// the current scene then stays.
using SceneSource = std::function<bool(Scene&)>;

class SceneManager {
public:
    void registerScene(const std::string& name, SceneSource source);
    bool hasScene(const std::string& name) const;
    /// Scene names by build index (index 0 first).
    void setBuildList(std::vector<std::string> names);
    const std::vector<std::string>& buildList() const { return m_buildList; }
    /// Build index of a name, or -1.
    int buildIndexOf(const std::string& name) const;

    /// Requests a switch at the start of the next frame. Unknown names log and change nothing.
    void load(const std::string& name);
    void load(int buildIndex);
    /// Reloads the active scene.
    void reload();

    const std::string& activeName() const;
    int activeBuildIndex() const;
    /// The active scene (never null once the engine runs).
    Scene& activeScene() const;
    bool hasPendingLoad() const { return m_pending.has_value(); }
    /// Called after each scene load has gone live (the first one included), before its first
    /// frame: for what a run adds to every scene it plays (the demo bot). One listener; empty: none.
    void setLoadedListener(std::function<void(Engine&)> listener) { m_loaded = std::move(listener); }

private:
    friend class Engine;
    std::unordered_map<std::string, SceneSource> m_sources;
    std::vector<std::string> m_buildList;
    std::optional<std::string> m_pending;
    std::function<void(Engine&)> m_loaded;
    Engine* m_engine = nullptr;
};

} // namespace engine
