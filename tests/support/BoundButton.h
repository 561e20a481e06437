#pragma once
// Finds a button by what it does rather than by where it sits: the tests that leave a screen the
// way a player would ask for the button bound to a handler.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"

#include <string>

/// The path of a button of the scene bound to `call` ("GUIManager.ToMainMenu") that a tap would
/// press now, or "".
inline std::string boundButton(engine::Engine& eng, const std::string& call) {
    for (engine::Button* b : eng.findObjectsOfType<engine::Button>())
        for (const engine::EventBinding& e : b->onClick.bindings)
            if (e.component + "." + e.handler == call) {
                const std::string path = engine::scripted::pathOf(b->gameObject());
                if (engine::scripted::pressableButton(path)) return path;
            }
    return "";
}
