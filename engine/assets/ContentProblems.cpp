/*
 * Collects problems in the order they are added and formats them as single lines for reports and
 * the log.
 */
#include "engine/assets/ContentProblems.h"

#include "engine/core/Log.h"

namespace engine {

std::string ContentProblem::str() const {
    return file + ": " + (pointer.empty() ? std::string("/") : pointer) + ": " + message;
}

void ContentProblems::add(std::string file, std::string pointer, std::string message) {
    m_items.push_back({std::move(file), std::move(pointer), std::move(message)});
}

void ContentProblems::append(const ContentProblems& other) {
    m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
}

std::vector<std::string> ContentProblems::lines() const {
    std::vector<std::string> out;
    out.reserve(m_items.size());
    for (auto& p : m_items)
        out.push_back(p.str());
    return out;
}

void ContentProblems::log() const {
    for (auto& p : m_items)
        log::error("{}", p.str());
}

std::string jsonPointerToken(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    // Each character is escaped once in a single pass, so a '~' made by the escaping is never
    // escaped again: "a/b~c" gives "a~1b~0c", and a literal "~1" gives "~01".
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace engine
