/*
 * Runs one floating text as a countdown: SetText fills the label and the clock, update drains the
 * clock and then sleeps. SetText does not activate the object, so that is left to the caller.
 */
#include "game/fighter/TitleSkillEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/WorldText.h"

ENGINE_REGISTER_COMPONENT(TitleSkillEffect)

namespace {
constexpr float kLife = 1.f; // game seconds
}

void TitleSkillEffect::reflect(engine::Fields& f) {
    f("txtTitle", txtTitle);
    f("anim", anim);
    f("prefix", prefix);
}

void TitleSkillEffect::SetText(const std::string& text) {
    if (engine::WorldText* t = txtTitle.get()) {
        // Assigned in place: the label's string keeps its buffer between uses.
        t->text.assign(prefix);
        t->text.append(text);
    }
    m_left = kLife;
    // update puts its own hook to sleep once the life is spent; without this wake a reused text
    // would never time out.
    wakeHook(kUpdate);
}

void TitleSkillEffect::update() {
    if (m_left <= 0.f) {
        sleepHook(kUpdate); // shown again through SetText
        return;
    }
    m_left -= engine::Time::deltaTime;
    if (m_left > 0.f) return;
    // Clamped so that lifeLeft() gives 0 rather than the overshoot of the last frame.
    m_left = 0.f;
    gameObject().setActive(false);
    if (engine::Animation* a = anim.get()) a->rebind();
}
