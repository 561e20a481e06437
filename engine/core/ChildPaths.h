#pragma once
// The children a component looks up by name at run time (Transform::find) rather than through a
// reference field. A component lists them in `Component::childPaths`, from its loaded fields and
// its object, and `ragfight check` names every object of the content whose tree lacks one, so a
// missing child is found when the content is checked, not when a player meets the component
// doing nothing.
#include <string>
#include <vector>

namespace engine {

class ChildPaths {
public:
    /// Where a path starts.
    enum class From {
        Self,   ///< the component's own object: transform().find(path)
        Parent, ///< the object's parent: a sibling, or a sibling's child
    };
    struct Entry {
        From from;
        std::string path; ///< "a/b": child names, one per step
        std::string what; ///< what the component wants it for, for the check's message
    };

    /// `path` under the component's own object.
    void own(std::string path, std::string what) { m_entries.push_back({From::Self, std::move(path), std::move(what)}); }
    /// `path` under the object's parent.
    void sibling(std::string path, std::string what) {
        m_entries.push_back({From::Parent, std::move(path), std::move(what)});
    }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

} // namespace engine
