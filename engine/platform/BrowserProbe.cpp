/*
 * Answers a page's question about where a UI object is drawn: the exported C function turns a null
 * path into an empty one, asks BrowserProbe for the rectangle and hands the text back through one
 * static buffer.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserProbe.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPlay.h"

#include <emscripten.h>

#include <spdlog/fmt/fmt.h>

namespace engine {

std::string BrowserProbe::screenRect(std::string_view path) {
    GameObject* object = scripted::findObject(path);
    // A missing object, an inactive one and one without a RectTransform give the same empty
    // answer, so the caller cannot tell them apart.
    if (!object || !object->activeInHierarchy()) return {};
    RectTransform* rect = object->getComponent<RectTransform>();
    if (!rect) return {};
    const UiRect r = rect->screenRect();
    return fmt::format("{} {} {} {} {} {}", r.x, r.y, r.w, r.h, Screen::width, Screen::height);
}

} // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* ragfight_screen_rect(const char* path) {
    static std::string answer; // lives until the next call; the page copies it at once
    answer = engine::BrowserProbe::screenRect(path ? path : "");
    return answer.c_str();
}
#endif
