#pragma once
// Reading JSON content files with clear problems instead of exceptions.
#include "engine/assets/ContentProblems.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Content documents keep their keys in the order written (components are attached in that order).
using ContentJson = nlohmann::ordered_json;

/// Parses `text`; a syntax error becomes a problem naming the line and column. Never throws.
std::optional<ContentJson> parseJsonText(std::string_view text, const std::string& label,
                                         ContentProblems& problems);
/// Reads and parses a file; a missing or unreadable file is a problem too.
std::optional<ContentJson> readJsonFile(const std::filesystem::path& file, const std::string& label,
                                        ContentProblems& problems);
/// A short description of a value for messages: "\"ten\"", "3.5", "an object", "an array", "null".
std::string describeJson(const ContentJson& v);

} // namespace engine
