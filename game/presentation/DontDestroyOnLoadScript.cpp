/*
 * Hands its own game object to the engine in awake and needs no later step.
 */
#include "game/presentation/DontDestroyOnLoadScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

ENGINE_REGISTER_COMPONENT(DontDestroyOnLoadScript)

void DontDestroyOnLoadScript::awake() {
    engine::dontDestroyOnLoad(gameObject());
}
