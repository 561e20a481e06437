/*
 * Filters typed text into a length-limited value and mirrors it in a label. update() handles
 * Backspace first, then passes the old value plus the new text through setValue(), which refreshes
 * the label.
 */
#include "engine/ui/TextField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

/// `s` cut to at most `limit` bytes, never inside a UTF-8 character.
void cutTo(std::string& s, size_t limit) {
    if (s.size() <= limit) return;
    // Steps back while the first dropped byte is a continuation byte: "abcdé" is 6 bytes, and a
    // limit of 5 leaves "abcd".
    size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    s.resize(cut);
}

} // namespace

void TextField::reflect(Fields& f) {
    f("label", label);
    f("maxBytes", maxBytes);
    f("placeholder", placeholder);
}

void TextField::setValue(const std::string& value) {
    m_value.clear();
    // The unsigned cast lets UTF-8 bytes from 0x80 up pass the control character test.
    for (char c : value)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) m_value += c;
    // A negative maxBytes becomes 0 instead of wrapping to a huge size_t.
    cutTo(m_value, static_cast<size_t>(std::max(0, maxBytes)));
    show();
}

void TextField::onEnable() {
    show();
}

void TextField::update() {
    Input& in = Input::instance();
    bool changed = false;
    if (in.getKeyDown(key::Backspace) && !m_value.empty()) {
        // Back over one whole character: its continuation bytes, then its lead byte.
        while (!m_value.empty() && (static_cast<unsigned char>(m_value.back()) & 0xC0) == 0x80)
            m_value.pop_back();
        if (!m_value.empty()) m_value.pop_back();
        changed = true;
    }
    if (!in.typedText().empty()) {
        setValue(m_value + in.typedText());
        return;
    }
    if (changed) show();
}

void TextField::show() {
    if (Text* t = label.get()) t->text = m_value.empty() && !placeholder.empty() ? placeholder + "|" : m_value + "|";
}

} // namespace engine

ENGINE_REGISTER_COMPONENT(engine::TextField)
