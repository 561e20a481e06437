// libFuzzer target for the document loader: any bytes go through the JSON reader and, when they
// parse, are built as a prefab, as a scene and as physics settings (with the test fixture's prefabs, layers
// and tags available); a built prefab is also copied once. Nothing may crash, hang or leak.
#include "../engine/assets/AssetTestComponents.h"

#include "engine/core/ContentDir.h"
#include "engine/assets/Documents.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        engine::log::setConsoleLevel(spdlog::level::off);
        engine::setContentDir(assettest::fixtureDir("good"));
        return true;
    }();
    (void)ready;
    static engine::Engine engine; // the copies go into local scenes, so one engine serves every input
    engine::ContentProblems problems;
    auto doc = engine::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json",
                                     problems);
    if (!doc) return 0;
    {
        engine::Scene scene("fuzz", -1);
        if (engine::GameObject* root = engine::buildPrefabDocument(*doc, "fuzz.json", scene, problems))
            engine.instantiateInto(scene, *root);
    }
    {
        engine::Scene scene("fuzz", -1);
        engine::buildSceneDocument(*doc, "fuzz.json", scene, problems);
    }
    // As physics settings: the check's reader, and the run-time loader the game applies them with.
    engine::parsePhysicsSettings(*doc, "physics.json", problems);
    {
        std::string error;
        if (engine::Physics2D::loadSettings(nlohmann::json::parse(doc->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)), error))
            engine::Physics2D::resetSettings();
    }
    for (auto& line : problems.lines())
        (void)line;
    return 0;
}
