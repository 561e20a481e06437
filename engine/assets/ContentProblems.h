#pragma once
// Problems found in content files, each naming the file, the place (a JSON pointer) and what is wrong:
//
//     prefabs/fighters/enemy_basic.json: /components/HealthScript/health: expected an int, got "ten"
#include <string>
#include <vector>

namespace engine {

struct ContentProblem {
    std::string file;    ///< path relative to the content folder ("scenes/Arena.json")
    std::string pointer; ///< JSON pointer into the document ("" for the whole file)
    std::string message; ///< what is wrong, and what was expected
    /// "file: /pointer: message" (the pointer part is "/" for the whole document).
    std::string str() const;
};

class ContentProblems {
public:
    void add(std::string file, std::string pointer, std::string message);
    void append(const ContentProblems& other);
    bool empty() const { return m_items.empty(); }
    size_t size() const { return m_items.size(); }
    const std::vector<ContentProblem>& items() const { return m_items; }
    /// Every problem as one line.
    std::vector<std::string> lines() const;
    /// Writes each problem to the engine log as an error.
    void log() const;

private:
    std::vector<ContentProblem> m_items;
};

/// Escapes one reference token for a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string jsonPointerToken(const std::string& key);

} // namespace engine
