// Part of `ragfight check`: the pieces the game modes read from their scenes. A spawner of pooled
// enemies needs spawn points on the floor side of the arena's gravity line (y = 0; a fighter above
// it falls to the ceiling) and templates to copy; a mission list needs its three lines, each with
// a text label; a booster on sale needs a stored stock key and a price that is not negative. None
// of these stops a mode at run time (it logs one line and carries on), but a scene with one is not
// finished, so the check names the file and the place.
#include "engine/assets/ContentRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/LoadInfoMission.h"
#include "game/match/MissionManager.h"
#include "game/match/MissionScript.h"
#include "game/match/VikingSpawnEnemy.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/Item_Booster.h"

#include <fmt/format.h>

namespace {

template <class F> void forEachInTree(const engine::GameObject& go, F&& f) {
    f(go);
    for (const engine::Transform* t : go.transform().children())
        forEachInTree(t->gameObject(), f);
}

void checkSpawner(const EnemySpawnPool& s, const std::string& place, const char* type, engine::ContentProblems& out,
                  const std::string& file) {
    int points = 0;
    for (size_t i = 0; i < s.posSpawn.size(); ++i) {
        const engine::Transform* t = s.posSpawn[i].get();
        if (!t) continue;
        ++points;
        const float y = t->position().y;
        if (y > 0)
            out.add(file, place + "/posSpawn/" + std::to_string(i),
                    fmt::format("spawn point \"{}\" is above the gravity line (y = {:g}, expected 0 or below): "
                                "enemies brought in there fall to the ceiling",
                                t->gameObject().name(), y));
    }
    if (points == 0)
        out.add(file, place + "/posSpawn",
                std::string(type) + " has no spawn point (expected at least one; enemies would come in at the arena centre)");
    int templates = 0;
    for (const auto& e : s.enemies)
        templates += e ? 1 : 0;
    if (templates == 0)
        out.add(file, place + "/enemies",
                std::string(type) + " has an empty enemy pool (expected at least one enemy template; nobody would be spawned)");
    else if (s.maxEnemy <= 0)
        out.add(file, place + "/maxEnemy",
                fmt::format("{} has an empty enemy pool (maxEnemy is {}, expected 1 or more)", type, s.maxEnemy));
}

void checkModes(const engine::GameObject& root, const engine::ContentPlace& at, engine::ContentProblems& out) {
    forEachInTree(root, [&](const engine::GameObject& go) {
        if (const auto* s = go.getComponent<EndlessModeManager>())
            checkSpawner(*s, at.of(root, go, "/components/EndlessModeManager"), "the endless spawner", out, at.file);
        if (const auto* s = go.getComponent<VikingSpawnEnemy>())
            checkSpawner(*s, at.of(root, go, "/components/VikingSpawnEnemy"), "the wave spawner", out, at.file);

        if (const auto* list = go.getComponent<LoadInfoMission>()) {
            const std::string place = at.of(root, go, "/components/LoadInfoMission");
            const char* names[3] = {"missA", "missB", "missC"};
            const MissionScript* lines[3] = {list->missA.get(), list->missB.get(), list->missC.get()};
            for (int i = 0; i < 3; ++i) {
                if (!lines[i])
                    out.add(at.file, place + "/" + names[i],
                            fmt::format("the mission list has no line for mission {} (expected a MissionScript in {})",
                                        char('A' + i), names[i]));
                else if (!lines[i]->txtMission)
                    out.add(at.file, at.of(root, lines[i]->gameObject(), "/components/MissionScript/txtMission"),
                            fmt::format("the line of mission {} has no text label (expected a Text in txtMission)",
                                        char('A' + i)));
            }
        }
        if (const auto* missions = go.getComponent<MissionManager>()) {
            for (size_t i = 0; i < missions->loadInfo.size(); ++i)
                if (!missions->loadInfo[i])
                    out.add(at.file, at.of(root, go, "/components/MissionManager/loadInfo/" + std::to_string(i)),
                            "the mission manager names a mission list that is not there (expected a LoadInfoMission)");
        }

        if (const auto* item = go.getComponent<Item_Booster>()) {
            const std::string place = at.of(root, go, "/components/Item_Booster");
            if (item->price < 0)
                out.add(at.file, place + "/price",
                        fmt::format("the booster \"{}\" has a negative price ({}); expected 0 or more coins", item->keyUI,
                                    item->price));
            if (item->key_Booster.empty())
                out.add(at.file, place + "/key_Booster",
                        "the booster on sale has no stored stock key (expected \"BOOSTER_HEALTH\", \"BOOSTER_STRENGH\" or "
                        "\"BOOSTER_KILL\")");
            if (!item->txtValue) out.add(at.file, place + "/txtValue", "the booster on sale shows no stock (expected a Text)");
            if (!item->btnBuy) out.add(at.file, place + "/btnBuy", "the booster on sale has no buy button (expected a Button)");
        }
    });
}

} // namespace

ENGINE_REGISTER_CONTENT_RULE(checkModes)
