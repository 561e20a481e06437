#include "game/movement/MovementScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/match/GUIManager.h"
#include "game/movement/EnemyMovement.h"
#include "game/state/BadLogic.h"

#include <cmath>

using engine::Rigidbody2D;
using engine::Vec2;

namespace {
bool g_speedReported = false; ///< a game speed past the limit was logged once
} // namespace

ENGINE_REGISTER_COMPONENT(MovementScript)

void MovementScript::reflect(engine::Fields& f) {
    f("rigi2d", rigi2d);
    f("moveSpeed", moveSpeed);
    f.range("moveSpeed", 0, 1000);
    f("gravity", gravity); // the bodies' gravity scale, as Rigidbody2D.gravityScale
    f.range("gravity", -100, 100);
    f("power", power);
    f.range("power", 0, 100000);
    f("timeLockControl", timeLockControl);
    f("maxLockSeconds", maxLockSeconds);
    f.range("maxLockSeconds", 0, 600);
    f("lockFreeSeconds", lockFreeSeconds);
    f.range("lockFreeSeconds", 0, 60);
    f("speedRo", speedRo);
}

void MovementScript::start() {
    rigi2dAll.clear();
    for (Rigidbody2D* rb : getComponentsInChildren<Rigidbody2D>())
        rigi2dAll.emplace_back(rb);
    enemyMovemet = getComponent<EnemyMovement>();
    delayAddForce = false;
    checkGravity();
    inranger = false;
    speedRo = 1;
    if (GUIManager::Instance && GUIManager::Instance->modeBoxer) power += 200;
    // The step comes from the stored game speed. 0 means none was copied; a damaged value (not a
    // finite positive number) would stall or reverse the ramp, so it counts as none too, and one
    // far past any the options offer (1e30) would throw the bodies out of the world: it is cut.
    const float step = BadLogic::speedVelocity;
    speedVelocity = std::isfinite(step) && step > 0.f ? std::min(step, kMaxGameSpeed) : 0.1f;
    if (step > kMaxGameSpeed && !g_speedReported) {
        g_speedReported = true;
        engine::log::warn("the stored game speed {} is above {}: playing at {}", step, kMaxGameSpeed, kMaxGameSpeed);
    }
}

void MovementScript::setHV(float hTemp, float vTemp) {
    h = hTemp;
    v = vTemp;
}

void MovementScript::update() {
    // Under a full-screen advert no step moves the body: a frame of steering there would only
    // pile velocity up for the moment it closes.
    if (isAdded || engine::Time::held) return;
    Rigidbody2D* rb = rigi2d.get();
    if (!rb) return;

    angleTemp = std::atan2(v, h) * 57.29578f;
    // Frames and physics steps do not line up (60 frames, 50 steps a second): a rotation move
    // asked for in a frame that no step follows would be replaced by the next frame's. Turns
    // asked for since the last step add up instead, so the body turns angle × frame time each
    // frame whatever the step rate.
    const int64_t step = engine::PhysicsWorld::of(*gameObject().scene()).stepCount();
    const float turn = angleTemp * engine::Time::deltaTime * speedRo;
    spinTarget = step == spinStep ? spinTarget + turn : rb->rotation() + turn;
    spinStep = step;
    rb->moveRotation(spinTarget);

    if (speedTemp < moveSpeed) speedTemp += speedVelocity;

    // While game time stands still (the count before a fight) no step moves the body: steering
    // there would only pile velocity up for the moment time runs again.
    if (!inranger && !delayAddForce && engine::Time::deltaTime > 0.f) {
        Vec2 vel = rb->velocity();
        if (std::fabs(vel.x) < moveSpeed) rb->setVelocity({vel.x + h * speedTemp, vel.y});
        vel = rb->velocity();
        if (std::fabs(vel.y) < moveSpeed) rb->setVelocity({vel.x, vel.y + v * speedTemp});
    }

    const float y = rb->position().y;
    if (y > 0 && !isUp) {
        isUp = true;
        SetGravity(-gravity);
    } else if (y < 0 && isUp) {
        isUp = false;
        SetGravity(gravity);
    }
}

void MovementScript::SetGravity(float value) {
    for (auto& rb : rigi2dAll)
        if (rb) rb->setGravityScale(value);
    if (Rigidbody2D* rb = rigi2d.get()) rb->setGravityScale(rb->gravityScale() * 2);
}

void MovementScript::checkGravity() {
    Rigidbody2D* rb = rigi2d.get();
    if (rb && rb->position().y > 0) {
        isUp = true;
        SetGravity(-gravity);
    } else {
        isUp = false;
        SetGravity(gravity);
    }
}

void MovementScript::add_force(Vec2 direction) {
    if (!delayAddForce) {
        ++countAdd;
        delayAddForce = true;
        const Vec2 d = direction.normalized();
        if (Rigidbody2D* rb = rigi2d.get()) {
            const Vec2 vel = rb->velocity();
            rb->setVelocity({vel.x * d.x, vel.y * d.y});
            speedTemp = 0;
            rb->addForce(d * power * BadLogic::rangerMoveScript);
        } else {
            speedTemp = 0;
        }
        startRoutine(_delayAddForce());
    }
    if (!isAdded && engine::Time::time >= m_lockFreeUntil) {
        isAdded = true;
        m_lockedSince = engine::Time::time;
        countAddLate = countAdd;
        startRoutine(delayAdded());
    }
}

void MovementScript::add_force_FixAI(Vec2 direction) {
    if (!addForceFixAI) {
        // A fighter without a main body simply gets no force; the cool-down still runs.
        if (Rigidbody2D* rb = rigi2d.get()) {
            const Vec2 d = direction.normalized();
            const Vec2 vel = rb->velocity();
            rb->setVelocity({vel.x * d.x, vel.y * d.y});
            speedTemp = 0;
            rb->addForce(d * power / 2 * BadLogic::rangerMoveScript);
        }
        startRoutine(delay_addForceFixAI());
        addForceFixAI = true;
    }
    if (EnemyMovement* ai = enemyMovemet.get()) ai->switchDirection();
}

void MovementScript::revivePlayer() {
    delayAddForce = false;
    m_lockFreeUntil = 0;
    checkGravity();
    speedTemp = 0;
    addForceFixAI = false;
    isAdded = false;
    speedRo = 1;
    countAdd = 0;
    countAddLate = 0;
}

engine::Routine MovementScript::_delayAddForce() {
    co_await engine::waitRealSeconds(0.2f);
    co_await engine::endOfFrame();
    delayAddForce = false;
}

engine::Routine MovementScript::delayAdded() {
    co_await engine::waitSeconds(timeLockControl);
    const bool tooLong = maxLockSeconds > 0 && engine::Time::time - m_lockedSince >= maxLockSeconds;
    if (countAddLate == countAdd || tooLong) {
        checkGravity();
        isAdded = false;
        countAdd = 0;
        countAddLate = 0;
        if (tooLong) m_lockFreeUntil = engine::Time::time + lockFreeSeconds;
    } else {
        countAddLate = countAdd;
        startRoutine(delayAdded());
    }
}

engine::Routine MovementScript::delay_addForceFixAI() {
    co_await engine::waitRealSeconds(0.5f);
    addForceFixAI = false;
}
