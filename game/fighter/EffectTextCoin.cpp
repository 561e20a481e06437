/*
 * Registers EffectTextCoin with the engine so that objects can carry it.
 */
#include "game/fighter/EffectTextCoin.h"

#include "engine/core/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(EffectTextCoin)
