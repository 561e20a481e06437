#pragma once
// The attack kind carried by everything that can hurt a body part: striking parts, weapons,
// hazards and bullets. The kind's name is the word of the hit text ("HEAD PUNCH").
#include "engine/core/Component.h"

#include <string>

/// Attack kinds; the values are stored in content by name.
enum class TYPE_ATTACK : int {
    KICK = 0,
    PUNCH = 1,
    STICK = 2,
    SWORD = 3,
    DAGGER = 4,
    BATON = 5,
    GLOVES = 6,
    NUNCHAKU = 7,
    SPIKES = 8,
    PISTOL = 9,
    BULLET = 10,
    MAC10 = 11,
    AXE = 12,
    BUTT = 13,
};

/// The name of a kind ("PUNCH"); "" for a value outside the list.
const char* typeAttackName(TYPE_ATTACK t);

template <> const engine::EnumInfo& engine::enumInfo<TYPE_ATTACK>();

class TypeAttack : public engine::Component {
    ENGINE_COMPONENT(TypeAttack)
public:
    void reflect(engine::Fields& f) override;

    TYPE_ATTACK typeAttack = TYPE_ATTACK::KICK;

    /// The word shown in hit texts for this object.
    std::string name() const { return typeAttackName(typeAttack); }
};
