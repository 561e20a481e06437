#include "app/ScriptedPresses.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/ScriptedPlay.h"

#include <iostream>

namespace {

bool g_failed = false;

// How long a press waits for its button to become reachable once its turn has come: a player
// waits for a fade or a panel's pop to end before tapping, but not for ever (5 s at 60 frames).
constexpr int kPatienceFrames = 300;

class ScriptedPresses : public engine::Component {
    ENGINE_COMPONENT(ScriptedPresses)
public:
    ScriptedPressOptions options;

    void update() override {
        if (done || ++frames < options.framesApart) return;
        if (next < options.paths.size()) {
            if (tryNext(frames - options.framesApart >= kPatienceFrames)) frames = 0;
            return;
        }
        if (!options.listButtons) {
            done = true;
            return;
        }
        // The screen may still be fading in: wait (as long as for a press) until a tap can reach
        // something.
        const std::vector<std::string> paths = engine::scripted::pressablePaths();
        if (paths.empty() && frames - options.framesApart < kPatienceFrames) return;
        done = true;
        for (const std::string& path : paths)
            std::cout << path << "\n";
        std::cout.flush();
        if (options.quitAfterList) engine::Device::quit();
    }

private:
    /// Presses the next button if a tap can reach it now; true when its turn is over (pressed, or
    /// failed for good because `lastTry`).
    bool tryNext(bool lastTry) {
        const std::string& path = options.paths[next];
        std::string why;
        if (engine::scripted::press(path, &why)) {
            engine::log::info("Pressed {}", path);
            ++next;
            return true;
        }
        if (!lastTry) return false;
        g_failed = true;
        engine::log::error("Could not press {}", why);
        engine::log::info("Pressable now (--list-buttons prints these):");
        for (const std::string& p : engine::scripted::pressablePaths())
            engine::log::info("  {}", p);
        // What follows was meant for the screen this press would have led to: the run ends here.
        next = options.paths.size();
        done = true;
        engine::Device::quit();
        return true;
    }

    size_t next = 0;
    int frames = 0;
    bool done = false;
};

} // namespace

void startScriptedPresses(engine::Engine& engine, ScriptedPressOptions options) {
    if (options.paths.empty() && !options.listButtons) return;
    engine::GameObject& go = engine.activeScene().createObject("ScriptedPresses");
    engine.dontDestroyOnLoad(go);
    auto& p = go.addComponent<ScriptedPresses>();
    if (options.framesApart < 1) options.framesApart = 1;
    p.options = std::move(options);
}

bool scriptedPressFailed() {
    return g_failed;
}
