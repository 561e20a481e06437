#pragma once
// Per-fighter settings every body part reads at creation and before the first frame: colours,
// the side, the flash time base, the physics layer and the automatic attacks.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

class SetupScript : public engine::Component {
    ENGINE_COMPONENT(SetupScript)
public:
    void reflect(engine::Fields& f) override;

    engine::Color colorNormal;   ///< resting colour of the parts
    engine::Color colorHit;      ///< first flash colour; also the damage overlay colour
    engine::Color coloHitA;      ///< second flash colour
    std::string nameLayer_body;  ///< the side: "Player" or "Enemy"
    float timedelay = 0;         ///< time base of the hit flash, real seconds
    std::string fix_nameOfLayer; ///< physics layer of all parts and extra colliders
    bool autoAttack = false;     ///< striking parts lunge by themselves
    float ratioAttack = 100;     ///< chance of a lunge in per cent
};
