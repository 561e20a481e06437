/*
 * Turns the text of a content file into a JSON document, adding each failure to the caller's
 * problem list and returning an empty optional for it. The file readers work in two steps:
 * readContentText checks the file and loads its bytes, then one of the two text parsers runs. Both
 * parsers share parseText, which measures the nesting before the library sees the text, so a
 * document that is too deep is refused without being built.
 */
#include "engine/assets/JsonFile.h"

#include <fstream>

namespace engine {

using json = ContentJson;

namespace {

// Line and column of a byte offset, for messages.
std::string where(std::string_view text, size_t byte) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else
            ++col;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The offset of the bracket that opens level kMaxJsonDepth + 1, or npos. Brackets inside strings
// do not count; a malformed text is left to the parser to describe.
size_t tooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // 256 open levels pass; the bracket that would open the 257th is the one returned.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

template <class Json>
std::optional<Json> parseText(std::string_view text, const std::string& label, ContentProblems& out) {
    if (const size_t at = tooDeepAt(text); at != std::string_view::npos) {
        out.add(label, "",
                "nested too deeply at " + where(text, at) + " (expected arrays and objects at most " +
                    std::to_string(kMaxJsonDepth) + " levels inside one another)");
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end(), nullptr, true, /*ignore_comments=*/false);
    } catch (const typename Json::parse_error& e) {
        std::string what = e.what();
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error
        // ..."
        const auto colon = what.find("syntax error");
        std::string detail = colon != std::string::npos ? what.substr(colon) : what;
        out.add(label, "", "malformed JSON at " + where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + detail);
    } catch (const std::exception& e) {
        out.add(label, "", std::string("malformed JSON: ") + e.what());
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> readContentText(const std::filesystem::path& file, const std::string& label,
                                           ContentProblems& out) {
    if (std::string problem = contentFileProblem(file); !problem.empty()) {
        out.add(label, "", problem);
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    // A failed size query leaves no usable size, so ec is tested before the buffer is sized from
    // it.
    if (ec || !in) {
        out.add(label, "", "cannot read the file");
        return std::nullopt;
    }
    // Read no further than the size found (and one byte to see it grew): a file that grows while
    // it is read ends cut short, which the parser reports.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // For a 10-byte file the buffer holds 11 and gcount() is 10. The cut drops the unread zero
    // byte, which the parser would otherwise meet after the document.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::optional<json> parseJsonText(std::string_view text, const std::string& label, ContentProblems& out) {
    return parseText<json>(text, label, out);
}

std::optional<nlohmann::json> parsePlainJsonText(std::string_view text, const std::string& label,
                                                 ContentProblems& out) {
    return parseText<nlohmann::json>(text, label, out);
}

std::optional<json> readJsonFile(const std::filesystem::path& file, const std::string& label,
                                 ContentProblems& out) {
    auto text = readContentText(file, label, out);
    if (!text) return std::nullopt;
    return parseJsonText(*text, label, out);
}

std::optional<nlohmann::json> readPlainJsonFile(const std::filesystem::path& file, const std::string& label,
                                                ContentProblems& out) {
    auto text = readContentText(file, label, out);
    if (!text) return std::nullopt;
    return parsePlainJsonText(*text, label, out);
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
        // Strings of up to 40 bytes stay whole; one of 41 becomes 37 plus the three dots.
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
