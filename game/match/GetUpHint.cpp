/*
 * Watches player one's fighter each frame and shows a hint once it has lain still, unsteered, for
 * long enough. update checks in order whether the fight runs, whether there is steering, and
 * whether the body is slow and low; failing a check restarts the still time. Once the hint is up,
 * the speed and height checks are skipped.
 */
#include "game/match/GetUpHint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighter/HealthScript.h"
#include "game/movement/MovementScript.h"
#include "game/movement/PlayerMovement.h"
#include "game/state/BadLogic.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(GetUpHint)

void GetUpHint::reflect(engine::Fields& f) {
    f("hint", hint);
    f("stillSeconds", stillSeconds);
    f.range("stillSeconds", 0.25, 30);
    f("maxSpeed", maxSpeed);
    f.range("maxSpeed", 0, 100);
    f("deadZone", deadZone);
    f.range("deadZone", 0, 1);
    f("lyingHeight", lyingHeight);
    f.range("lyingHeight", 0, 100);
}

void GetUpHint::start() {
    show(false);
}

void GetUpHint::show(bool on) {
    m_showing = on;
    if (engine::GameObject* line = hint.get(); line && line->activeSelf() != on) line->setActive(on);
}

float GetUpHint::span(const engine::GameObject& fighter) {
    // The body parts are collected once per fighter and reused, as update may ask every frame.
    // Parts added to the same fighter later are not noticed.
    if (m_partsOf != &fighter || m_parts.empty()) {
        m_partsOf = &fighter;
        m_parts.clear();
        for (engine::Rigidbody2D* rb : fighter.getComponentsInChildren<engine::Rigidbody2D>())
            m_parts.emplace_back(rb);
    }
    float lo = 0, hi = 0;
    bool any = false;
    for (const auto& ref : m_parts)
        if (const engine::Rigidbody2D* rb = ref.get()) {
            const float y = rb->position().y;
            // The first part sets both ends. Starting from 0 would stretch the span: parts between
            // y 10 and 12 would give 12, not 2.
            lo = any ? std::min(lo, y) : y;
            hi = any ? std::max(hi, y) : y;
            any = true;
        }
    return hi - lo;
}

void GetUpHint::update() {
    const PlayerMovement* player = PlayerMovement::Instance.get();
    const MovementScript* move = player ? player->movement.get() : nullptr;
    const HealthScript* health = player ? player->healthPlayer.get() : nullptr;
    const bool fighting = !BadLogic::pause && !BadLogic::win && !BadLogic::lose && !BadLogic::timeUp;
    if (!fighting || !move || !health || health->deathed || health->inRevive) {
        m_still = 0;
        if (m_showing) show(false);
        return;
    }
    // Tested before the m_showing return below, otherwise steering could never hide the hint.
    if (std::fabs(move->h) > deadZone || std::fabs(move->v) > deadZone) {
        m_still = 0;
        if (m_showing) show(false);
        return;
    }
    if (m_showing) return; // only steering takes it away
    const engine::Rigidbody2D* body = move->rigi2d.get();
    if ((body && body->velocity().length() > maxSpeed) || span(player->gameObject()) >= lyingHeight) {
        m_still = 0;
        return;
    }
    // Only an unbroken stretch counts: one frame too fast or too tall at 1.9 of 2 seconds starts
    // again from 0.
    m_still += engine::Time::deltaTime;
    if (m_still >= stillSeconds) show(true);
}
