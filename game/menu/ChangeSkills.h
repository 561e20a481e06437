#pragma once
// Shows, among its objects (one per character of the shop, in shop order), the one of the
// character in use and hides the others. On a fighter the shown object dresses it (CharacterLook).
#include "engine/core/Component.h"

#include <vector>

class ChangeSkills : public engine::Component {
    ENGINE_COMPONENT(ChangeSkills)
public:
    std::vector<engine::Ref<engine::GameObject>> listSkill;

    void reflect(engine::Fields& f) override;
    void onEnable() override { refresh(); }
    /// Shows the object of the character in use now.
    void refresh();

    /// The index shown for a stored "KEYUSECHARECTOR" value `k` (0 none, i+1 for character i):
    /// nothing chosen yet, or a value past the list, shows the first character.
    static int shownIndex(int k, int count);
};
