#include "game/menu/ChangeSkills.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

ENGINE_REGISTER_COMPONENT(ChangeSkills)

void ChangeSkills::reflect(engine::Fields& f) {
    f("listSkill", listSkill);
}

int ChangeSkills::shownIndex(int k, int count) {
    if (count <= 0) return -1;
    // A fighter always wears a character: the first one until another is chosen.
    if (k <= 0) return 0;
    if (k > count) {
        engine::log::info("Stored character {} is past the {} characters; the first one is shown", k, count);
        return 0;
    }
    return k - 1;
}

void ChangeSkills::refresh() {
    const int k = engine::SettingsStore::instance().getInt("KEYUSECHARECTOR", 0);
    const int shown = shownIndex(k, static_cast<int>(listSkill.size()));
    // Hide first, then show: the shown character's look is applied last.
    for (size_t j = 0; j < listSkill.size(); ++j)
        if (engine::GameObject* g = listSkill[j].get(); g && static_cast<int>(j) != shown)
            g->setActive(false);
    if (shown >= 0)
        if (engine::GameObject* g = listSkill[static_cast<size_t>(shown)].get()) g->setActive(true);
}
