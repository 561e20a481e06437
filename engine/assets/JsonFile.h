#pragma once
// Reading JSON content files with clear problems instead of exceptions.
#include "engine/assets/ContentProblems.h"
#include "engine/core/ContentDir.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Content documents keep their keys in the order written (components are attached in that order).
using ContentJson = nlohmann::ordered_json;

/// How deeply arrays and objects may nest in a content file. Every reader of content goes through
/// the functions below, so every walk over a document can recurse without a limit of its own:
/// far beyond any document (an object tree of the deepest nesting the builder takes is about 140),
/// far below what a recursive walk can take on any stack.
inline constexpr int kMaxJsonDepth = 256;

/// Parses `text`; a syntax error becomes a problem naming the line and column. Never throws.
std::optional<ContentJson> parseJsonText(std::string_view text, const std::string& label,
                                         ContentProblems& problems);
/// Reads and parses a file; a missing, unreadable or too large file is a problem too.
std::optional<ContentJson> readJsonFile(const std::filesystem::path& file, const std::string& label,
                                        ContentProblems& problems);
/// The same for readers that need no key order. Both refuse nesting deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parsePlainJsonText(std::string_view text, const std::string& label,
                                                 ContentProblems& problems);
std::optional<nlohmann::json> readPlainJsonFile(const std::filesystem::path& file, const std::string& label,
                                                ContentProblems& problems);
/// The whole text of a content file, or a problem naming why not (missing, unreadable, larger
/// than kMaxContentFileBytes).
std::optional<std::string> readContentText(const std::filesystem::path& file, const std::string& label,
                                           ContentProblems& problems);
/// A short description of a value for messages: "\"ten\"", "3.5", "an object", "an array", "null".
std::string describeJson(const ContentJson& v);

} // namespace engine
