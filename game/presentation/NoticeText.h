#pragma once
// A short message for the player on its own strip: shown for `seconds` real seconds, then hidden
// again. It answers a press that could not do what it offers ("No video ready right now"), so
// that such a press never simply does nothing. Real seconds, so it runs over a paused match.
//
// The object starts hidden; show() makes it visible with the message and starts its time again.
#include "engine/core/Component.h"

#include <string>

namespace engine {
class Text;
}

class NoticeText : public engine::Component {
    ENGINE_COMPONENT(NoticeText)
public:
    /// The text that says it (the first Text on this object or below when not set).
    engine::Ref<engine::Text> txtMessage;
    /// Real seconds the message stays.
    float seconds = 2.5f;

    void reflect(engine::Fields& f) override;
    void update() override;

    void show(const std::string& message);
    void hide();
    bool showing() const;
    /// The message shown now, or "" while hidden.
    std::string message() const;

private:
    engine::Text* text();
    double m_until = 0;
};
