#pragma once
// Fighters made from the real prefabs in a fresh engine on the virtual clock, with the real
// physics settings (layers, collision matrix, tags).
#include "engine/core/ContentDir.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SlowMotionScript.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/HitBMan.h"
#include "game/fighter/HitCircleBMan.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/match/EndlessModeManager.h"
#include "game/match/EndGameScript.h"
#include "game/match/EnemiesManager.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/menu/SoundManager.h"
#include "game/EffectRig.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace fighters {

/// Every body part a fighter template must have, by its object name.
inline const char* const kPartNames[] = {
    "HeadPlayer",      "1Quad_Nect ",         "2Quad_NECT (2)_1_top", "1Quad_Nect (1)_2_bot",
    "2Quad_Hand_Left", "2Quad_Hand_Left (1)", "2Quad_Hand_Right",     "2Quad_Hand_Right(1)",
    "3Quad_Leg_Left",  "3Quad_Leg_Left (1)",  "3Quad_Leg_Right",      "3Quad_Leg_Right (1)",
};

inline void resetStatics() {
    BadLogic::resetForTests();
    GUIManager::Instance = nullptr;
    GUIScreenSpace::Instance = nullptr;
    EnemiesManager::Instance = nullptr;
    EndlessModeManager::Instance = nullptr;
    SlowMotionScript::Instance = nullptr;
    CameraScript::Instance = nullptr;
    SoundManager::Instance = nullptr;
    HitCircleBMan::Instance = nullptr;
    HitBMan::Instance = nullptr;
}

struct FighterTest : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<EffectRig> rig;

    /// The real effect managers and sound player (their text pools fill on the next frame).
    EffectRig& effects() {
        rig = std::make_unique<EffectRig>();
        rig->spawn(*eng);
        return *rig;
    }

    void SetUp() override {
        resetStatics();
        std::string error;
        ASSERT_TRUE(
            engine::Physics2D::loadSettingsFile((engine::contentDir() / "physics.json").string(), error))
            << error;
        eng = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        eng.reset();
        rig.reset();
        resetStatics();
        engine::Physics2D::resetSettings();
    }

    /// A copy of content/prefabs/<path>.json with its root at `at` (its awake has run).
    engine::GameObject& spawn(const char* path, engine::Vec2 at = {0, -2}) {
        engine::Prefab p = engine::Prefab::load(path);
        EXPECT_TRUE(p) << path;
        return eng->instantiate(*p, engine::Vec3{at, 0}, 0);
    }

    /// A manager component of type T on its own object, registered as T::Instance.
    template <class T> T& manager() {
        T& m = eng->activeScene().createObject(T::staticTypeName()).template addComponent<T>();
        T::Instance = &m;
        return m;
    }

    /// An end-of-match panel for the match controller; it hides itself before the first frame.
    engine::GameObject& endPanel(GUIManager& gui) {
        engine::GameObject& go = eng->activeScene().createObject("EndPanel");
        gui.endGameScript = &go.addComponent<EndGameScript>();
        return go;
    }

    static engine::GameObject& part(engine::GameObject& fighter, const std::string& name) {
        engine::Transform* t = fighter.transform().find(name);
        EXPECT_NE(t, nullptr) << "no part \"" << name << "\"";
        return t ? t->gameObject() : fighter;
    }
    static SwapColorOnHit& swap(engine::GameObject& fighter, const std::string& name) {
        return *part(fighter, name).getComponent<SwapColorOnHit>();
    }
};

} // namespace fighters
