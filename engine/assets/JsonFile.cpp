/*
 * Turns a file or a piece of text into a JSON document; a failure goes to the caller's problem
 * list and gives an empty optional. readJsonFile loads the bytes and hands them to parseJsonText,
 * and describeJson words a value for the messages of the readers built on top.
 */
#include "engine/assets/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine {

using json = ContentJson;

std::optional<json> parseJsonText(std::string_view text, const std::string& label, ContentProblems& out) {
    // Line and column of a byte offset, for the message.
    auto where = [&](size_t byte) {
        // Counts the bytes before the offset, so a column is in bytes, not characters.
        size_t line = 1, col = 1;
        for (size_t i = 0; i < byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else
                ++col;
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(col);
    };
    try {
        // Exceptions stay on because parse_error carries the byte position. Comments in the text
        // count as syntax errors.
        return json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/false);
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error
        // ..."
        const auto colon = what.find("syntax error");
        std::string detail = colon != std::string::npos ? what.substr(colon) : what;
        out.add(label, "", "malformed JSON at " + where(e.byte > 0 ? e.byte - 1 : 0) + ": " + detail);
    } catch (const std::exception& e) {
        // Catches errors without a position, such as a number too large for a double.
        out.add(label, "", std::string("malformed JSON: ") + e.what());
    }
    return std::nullopt;
}

std::optional<json> readJsonFile(const std::filesystem::path& file, const std::string& label,
                                 ContentProblems& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        out.add(label, "", "file not found (expected " + file.string() + ")");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.add(label, "", "cannot read the file");
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parseJsonText(ss.str(), label, out);
}

std::string describeJson(const json& v) {
    switch (v.type()) {
    case json::value_t::null:
        return "null";
    case json::value_t::object:
        return "an object";
    case json::value_t::array:
        return "an array";
    case json::value_t::string: {
        std::string s = v.get<std::string>();
        // 37 bytes and three dots bring the text back to 40.
        if (s.size() > 40) s = s.substr(0, 37) + "...";
        return "\"" + s + "\"";
    }
    case json::value_t::boolean:
        return v.get<bool>() ? "true" : "false";
    default:
        return v.dump();
    }
}

} // namespace engine
