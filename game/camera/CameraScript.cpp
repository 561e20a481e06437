/*
 * Steers the camera towards the mean of a set of followed points. start() collects the points and
 * lateUpdate() does the work: it drops emptied entries, averages the rest with the player,
 * optionally clamps the result to the arena, moves there and passes the window check on to
 * SlowMotionScript. Changes to the set go through startGlide(), which switches from jumping to
 * gliding; the next lateUpdate() then starts one routine that ends the glide once the camera has
 * caught up.
 */
#include "game/camera/CameraScript.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/presentation/CoroutineUtil.h"
#include "game/presentation/OldTVScript.h"
#include "game/state/BadLogic.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(CameraScript)

void CameraScript::reflect(engine::Fields& f) {
    f("enemiesManager", enemiesManager);
    f("OldTV", OldTV);
    f("viewWindowMin", viewWindowMin);
    f("viewWindowMax", viewWindowMax);
    f("glideFactor", glideFactor);
    f("keepInArena", keepInArena);
    f("arenaMargin", arenaMargin);
    f.range("arenaMargin", 0, 50);
    f.handler("slowCam", &CameraScript::slowCam);
}

void CameraScript::start() {
    if (!Instance) Instance = this;
    if (engine::GameObject* p = engine::findWithTag("Player"))
        if (engine::Transform* follow = p->transform().find("FollowPoint")) player = follow;

    // A rig shared by many levels cannot name each level's roster: it takes the scene's own.
    if (!enemiesManager) enemiesManager = EnemiesManager::Instance.get();
    enemiesTrans.clear();
    if (EnemiesManager* roster = enemiesManager.get()) {
        const bool boxer = GUIManager::Instance && GUIManager::Instance->modeBoxer;
        const char* point = boxer ? "1Quad_Nect (1)_2_bot" : "CenterPoint";
        // An enemy that is missing, or has no child of that name, still adds an empty entry. The
        // first unpaused lateUpdate() erases it, and as a glide is already on by then, this starts
        // no second one.
        for (const auto& enemy : roster->enemies) {
            engine::Transform* t = enemy ? enemy->transform().find(point) : nullptr;
            enemiesTrans.emplace_back(t);
        }
    }
    // The level opens in a glide whose check routine has not been started, so the first move
    // starts it and plays the old-TV effect.
    styleA = true;
    blockStyleA = false;
    // The platforms are measured only here: pieces that move or become active later do not change
    // the rectangle, and switching keepInArena on after start() leaves the arena unknown.
    if (keepInArena) findArena();
}

void CameraScript::findArena() {
    // A minimum above the maximum marks the arena as unknown, and clampToArena() then returns its
    // input unchanged.
    m_arenaMin = {1, 1};
    m_arenaMax = {-1, -1};
    bool any = false;
    for (engine::GameObject* go : engine::findAllWithTag("platform")) {
        const engine::BoxCollider2D* box = go->getComponent<engine::BoxCollider2D>();
        if (!box || !go->activeInHierarchy()) continue;
        const engine::Vec2 scale = go->transform().lossyScale();
        const engine::Vec2 half{std::fabs(box->size().x * scale.x) / 2,
                                std::fabs(box->size().y * scale.y) / 2};
        // A turned piece is bounded by its half-diagonal on both axes.
        const bool turned = std::fmod(std::fabs(go->transform().rotation()), 180.f) > 0.5f;
        const float r = half.length();
        const engine::Vec2 ext = turned ? engine::Vec2{r, r} : half;
        const engine::Vec2 c = go->transform().position().xy() +
                               engine::Vec2{box->offset().x * scale.x, box->offset().y * scale.y};
        const engine::Vec2 lo = c - ext, hi = c + ext;
        // The first box replaces the marker values instead of merging with them, or the points (1,
        // 1) and (-1, -1) would stretch every arena to include them.
        m_arenaMin = any ? engine::Vec2{std::min(m_arenaMin.x, lo.x), std::min(m_arenaMin.y, lo.y)} : lo;
        m_arenaMax = any ? engine::Vec2{std::max(m_arenaMax.x, hi.x), std::max(m_arenaMax.y, hi.y)} : hi;
        any = true;
    }
    // The margin must not touch the unknown marker: a margin of 2 would turn (1, 1) and (-1, -1)
    // into a valid-looking rectangle from (-1, -1) to (1, 1).
    if (any) {
        m_arenaMin = m_arenaMin - engine::Vec2{arenaMargin, arenaMargin};
        m_arenaMax = m_arenaMax + engine::Vec2{arenaMargin, arenaMargin};
    }
}

engine::Vec3 CameraScript::clampToArena(engine::Vec3 t, float halfWidth, float halfHeight,
                                        engine::Vec2 arenaMin, engine::Vec2 arenaMax) {
    if (arenaMin.x > arenaMax.x || arenaMin.y > arenaMax.y) return t;
    // For an arena from -20 to 20 and a half-width of 8, the centre may run from -12 to 12, so 18
    // becomes 12. With a half-width of 25 the view is wider than the arena and the centre is 0.
    // That first case also keeps std::clamp from getting a lower bound above its upper one, which
    // is undefined.
    auto axis = [](float v, float half, float lo, float hi) {
        if (2 * half >= hi - lo) return (lo + hi) / 2;
        return std::clamp(v, lo + half, hi - half);
    };
    return {axis(t.x, halfWidth, arenaMin.x, arenaMax.x), axis(t.y, halfHeight, arenaMin.y, arenaMax.y), t.z};
}

void CameraScript::startGlide() {
    // During a glide a further request changes nothing: the running glide just follows the new
    // target. This keeps it to one check routine and one old-TV effect per glide.
    if (styleA) return;
    styleA = true;
    blockStyleA = false;
}

void CameraScript::lateUpdate() {
    if (BadLogic::pause) return;

    tempDistanceMax = 0;
    xMax = yMax = 0;
    countIndex = 0;
    const engine::Vec3 camPos = transform().position();

    // An entry emptied by a death is dropped here, after one glide: left in the list it would
    // turn every return to jumping back into a glide (and an old-TV flicker) for the rest of
    // the level.
    bool lost = false;
    for (const auto& e : enemiesTrans) {
        engine::Transform* t = e.get();
        if (!t) {
            lost = true;
            continue;
        }
        const engine::Vec3 p = t->position();
        const float d = (p - camPos).length();
        if (d > tempDistanceMax) {
            tempDistanceMax = d;
            point_Cam_check = p;
        }
        xMax += p.x;
        yMax += p.y;
        ++countIndex;
    }
    if (lost) {
        startGlide();
        std::erase_if(enemiesTrans, [](const engine::Ref<engine::Transform>& r) { return !r; });
    }

    engine::Transform* pl = player.get();
    // Past this line countIndex is at least 1 once the player is counted, so the mean never
    // divides by zero.
    if (!pl && countIndex == 0) return; // nothing to follow
    engine::Vec3 playerPos = pl ? pl->position() : engine::Vec3{};
    if (pl) ++countIndex;
    // Enemies at x = 2 and 10 with the player at 0 give 12 / 3 = 4. Without a player the zero
    // vector adds nothing, and it is not counted either.
    target = {(xMax + playerPos.x) / static_cast<float>(countIndex),
              (yMax + playerPos.y) / static_cast<float>(countIndex), -10.f};
    if (pl && (camPos - playerPos).length() > (camPos - point_Cam_check).length())
        point_Cam_check = playerPos;
    if (keepInArena)
        if (const engine::Camera* cam = engine::Camera::main())
            target = clampToArena(target, cam->halfWidth(), cam->halfHeight(), m_arenaMin, m_arenaMax);

    if (styleA) {
        // With a still target and the default factor, a gap of 10 units shrinks to 9.5, then
        // 9.025, and falls below 0.05 after about 104 frames.
        engine::Vec3 next = camPos + (target - camPos) * glideFactor;
        // A glide that began before the view grew would lag outside the arena.
        if (keepInArena)
            if (const engine::Camera* cam = engine::Camera::main())
                next = clampToArena(next, cam->halfWidth(), cam->halfHeight(), m_arenaMin, m_arenaMax);
        transform().setPosition(next);
        // Runs once per glide, on its first frame; only startGlide() clears the flag again.
        if (!blockStyleA) {
            blockStyleA = true;
            startRoutine(delay_BlockStyleA());
            if (OldTV) OldTV->PlayOldTV();
        }
    } else {
        transform().setPosition(target);
    }
    // Measured after the move. At the default factor a target in steady motion stays about 19 of
    // its per-frame steps ahead, so the glide goes on until the target almost stops. In jump mode
    // the gap is zero.
    contact = (transform().position() - target).length() <= 0.05f;
    const bool looked = check(point_Cam_check);
    if (SlowMotionScript::Instance) SlowMotionScript::Instance->lookedPlayer = looked;
}

bool CameraScript::check(engine::Vec3 p) {
    engine::Camera* cam = engine::Camera::main();
    // Without a camera the point counts as seen, so SlowMotionScript is not told to zoom out; pos
    // keeps its last value.
    if (!cam) return true;
    pos = cam->worldToViewportPoint(p);
    return pos.x > viewWindowMin && pos.x < viewWindowMax && pos.y > viewWindowMin && pos.y < viewWindowMax;
}

engine::Routine CameraScript::delay_BlockStyleA() {
    for (;;) {
        // The wait comes before the test, so a glide lasts at least half a second, and
        // lateUpdate() has refreshed contact for the new target before it is read.
        co_await CoroutineUtil::WaitForRealSeconds(0.5f);
        if (contact) {
            styleA = false;
            co_return;
        }
    }
}

void CameraScript::_RemoveTarger(int id) {
    // Entries are only emptied, not erased, because lateUpdate() recognises a loss by the empty
    // entry and starts the glide from it. The id is compared with the object of the followed point
    // itself, not with its parent's.
    for (auto& e : enemiesTrans)
        if (e && e->gameObject().instanceId() == id) e = nullptr;
}

void CameraScript::addNewEnemies(int value, const std::vector<engine::Ref<engine::Transform>>& transTemp) {
    startGlide();
    // A negative value counts as 0 and one past the end is cut to the list's size: 5 with three
    // entries takes three. Zero leaves only the player to follow.
    const size_t n = std::min(static_cast<size_t>(std::max(value, 0)), transTemp.size());
    startRoutine(
        delay_addNewEnemies({transTemp.begin(), transTemp.begin() + static_cast<std::ptrdiff_t>(n)}));
}

// Taken by value because the routine outlives the call that starts it: a reference could dangle by
// the end of the frame. The list then replaces the old points rather than adding to them.
engine::Routine CameraScript::delay_addNewEnemies(std::vector<engine::Ref<engine::Transform>> list) {
    co_await engine::endOfFrame();
    enemiesTrans = std::move(list);
}

void CameraScript::slowCam() {
    // The followed points stay the same; only the way of reaching their mean changes.
    startGlide();
}
