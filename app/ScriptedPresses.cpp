/*
 * Works through a list of button paths from inside the running game, pressing one every
 * framesApart updates and logging how it went. The start function creates the component and hands
 * it the list.
 */
#include "app/ScriptedPresses.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/ui/ScriptedPlay.h"

namespace {

class ScriptedPresses : public engine::Component {
    ENGINE_COMPONENT(ScriptedPresses)
public:
    std::vector<std::string> paths;
    int framesApart = 45;

    void update() override {
        if (next >= paths.size() || ++frames < framesApart) return;
        frames = 0;
        const std::string& path = paths[next++];
        if (engine::scripted::press(path))
            engine::log::info("Pressed {}", path);
        else
            engine::log::warn("Could not press {} (missing, hidden or disabled)", path);
    }

private:
    size_t next = 0;
    int frames = 0;
};

} // namespace

void startScriptedPresses(engine::Engine& engine, std::vector<std::string> paths, int framesApart) {
    if (paths.empty()) return;
    engine::GameObject& go = engine.activeScene().createObject("ScriptedPresses");
    // The object has to outlive scene changes, or the first press that loads another scene would
    // end the list.
    engine.dontDestroyOnLoad(go);
    auto& p = go.addComponent<ScriptedPresses>();
    p.paths = std::move(paths);
    p.framesApart = framesApart < 1 ? 1 : framesApart;
}
