#pragma once
// Keeps its (root) scene object alive across scene loads for the whole run (music, for one).
#include "engine/core/Component.h"

class DontDestroyOnLoadScript : public engine::Component {
    ENGINE_COMPONENT(DontDestroyOnLoadScript)
public:
    void awake() override;
};
