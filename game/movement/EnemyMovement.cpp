#include "game/movement/EnemyMovement.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/fighter/HealthScript.h"
#include "game/match/GUIManager.h"
#include "game/movement/MovementScript.h"

#include <cmath>

using engine::Vec2;
using engine::Vec3;

ENGINE_REGISTER_COMPONENT(EnemyMovement)

namespace {
Vec3 normalised(Vec3 v) {
    const float l = v.length();
    return l > 1e-5f ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{};
}
} // namespace

void EnemyMovement::reflect(engine::Fields& f) {
    f("movement", movement);
    f("transPlayer", transPlayer);
    f("targetMovement", targetMovement);
    f("rangeAttack", rangeAttack);
    f("distance", distance);
    f("direction", direction);
    f("pointCenter", pointCenter);
    f("inRanger", inRanger);
    f("switchDirec", switchDirec);
    f("moveBackward", moveBackward);
    f("move90", move90);
    f("modeBoxer", modeBoxer);
    f("callStart", callStart);
    f("blockSwitch", blockSwitch);
    f("pinnedSeconds", pinnedSeconds);
}

void EnemyMovement::childPaths(engine::ChildPaths& out) const {
    out.own("CenterPoint", "its own centre, to keep its distance from the player");
}

void EnemyMovement::start() {
    setUp();
}

void EnemyMovement::setUp() {
    if (callStart) return;
    pointCenter = transform().find("CenterPoint");
    engine::GameObject* player = engine::findWithTag("Player");
    targetMovement = player ? player->getComponent<HealthScript>() : nullptr;
    GUIManager* match = engine::findObjectOfType<GUIManager>();
    modeBoxer = match && match->modeBoxer;
    if (player)
        transPlayer = modeBoxer ? &player->transform() : player->transform().find("FollowPoint");
    else
        transPlayer.reset();
    callStart = true;
}

void EnemyMovement::update() {
    if (engine::Time::held) return; // the fight stands still under a full-screen advert
    MovementScript* m = movement.get();
    const HealthScript* target = targetMovement.get();
    engine::Transform* centre = pointCenter.get();
    engine::Transform* goal = transPlayer.get();

    // Both points are read once: nothing below moves them.
    const Vec3 goalAt = goal ? goal->position() : Vec3{};
    const Vec3 centreAt = centre ? centre->position() : Vec3{};
    if (target && !target->deathed && centre && goal) {
        direction = normalised(goalAt - centreAt);
        const Vec2 d = direction.xy();
        if (switchDirec) {
            const Vec2 s = evasiveInput(d, moveBackward, move90);
            if (m) m->setHV(s.x, s.y);
        } else if (inRanger) {
            // Inside the range: back off, or in boxer mode keep asking for the manoeuvre.
            if (modeBoxer)
                switchDirection();
            else if (m) {
                m->setHV(-d.x, -d.y);
                if (pinnedBackingOff()) switchDirection();
            }
        } else if (m) {
            m->setHV(d.x, d.y);
        }
    }

    // A target that is gone leaves the last distance in use.
    if (goal && centre) distance = (centreAt - goalAt).length();
    inRanger = distance <= rangeAttack;
    if (modeBoxer && m) m->inranger = inRanger;
}

bool EnemyMovement::pinnedBackingOff() {
    // Backing off into a wall or a heap gets nowhere: the distance stops growing and the enemy
    // would press there for as long as the target stays in range. After `pinnedSeconds` of that
    // it takes the evasive manoeuvre, which steers it out along the mirrored direction.
    const double now = engine::Time::playRealtime;
    if (m_backOffFrame != engine::Time::frameCount - 1 || distance > m_backOffDistance + 0.25f) {
        m_backOffSince = now;
        m_backOffDistance = distance;
    }
    m_backOffFrame = engine::Time::frameCount;
    return pinnedSeconds > 0 && now - m_backOffSince >= pinnedSeconds;
}

Vec2 EnemyMovement::evasiveInput(Vec2 d, bool backward, bool mirrored) {
    if (backward) d = -d;
    if (mirrored) {
        // The smaller component flips; equal magnitudes flip y.
        if (std::fabs(d.x) < std::fabs(d.y))
            d.x = -d.x;
        else
            d.y = -d.y;
    }
    return d;
}

void EnemyMovement::switchDirection() {
    if (blockSwitch || switchDirec) return;
    switchDirec = true;
    startRoutine(delay_swithDirection());
}

engine::Routine EnemyMovement::delay_swithDirection() {
    blockSwitch = true;
    moveBackward = true;
    move90 = false;
    co_await engine::waitRealSeconds(0.5f);
    moveBackward = false;
    move90 = true;
    co_await engine::waitRealSeconds(1.f);
    moveBackward = false;
    move90 = false;
    switchDirec = false;
    co_await engine::waitRealSeconds(4.f);
    blockSwitch = false;
}
