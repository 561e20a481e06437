/*
 * Keeps one table of attack names that serves both the hit-text lookup and the enum description,
 * so the two cannot disagree.
 */
#include "game/fighter/TypeAttack.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TypeAttack)

namespace {
// The order must follow TYPE_ATTACK, since the enum value is the index here: BUTT = 13 is the
// fourteenth entry.
constexpr const char* kNames[] = {"KICK",     "PUNCH",  "STICK",  "SWORD",  "DAGGER", "BATON", "GLOVES",
                                  "NUNCHAKU", "SPIKES", "PISTOL", "BULLET", "MAC10",  "AXE",   "BUTT"};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
} // namespace

const char* typeAttackName(TYPE_ATTACK t) {
    int i = static_cast<int>(t);
    return i >= 0 && i < kCount ? kNames[i] : "";
}

template <> const engine::EnumInfo& engine::enumInfo<TYPE_ATTACK>() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const engine::EnumInfo info = [] {
        engine::EnumInfo e;
        for (int i = 0; i < kCount; ++i)
            e.values.emplace_back(kNames[i], i);
        return e;
    }();
    return info;
}

void TypeAttack::reflect(engine::Fields& f) {
    f("typeAttack", typeAttack);
}
