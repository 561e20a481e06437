#pragma once
// Small fighters built in code for the contact-rule, lunge and roster tests: a root with
// SetupScript, MovementScript and HealthScript, and body parts with SwapColorOnHit. Parts carry
// no rigid bodies unless a test asks for them, so contacts are fed by hand and pushes are seen
// through the cool-downs and counters they start.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/storage/SettingsStore.h"
#include "game/camera/SlowMotionScript.h"
#include "game/fighter/HealthScript.h"
#include "game/fighter/HitSmokeManager.h"
#include "game/fighter/SetupScript.h"
#include "game/fighter/SkillTextManager.h"
#include "game/fighter/SwapColorOnHit.h"
#include "game/fighter/TypeAttack.h"
#include "game/match/GUIManager.h"
#include "game/match/MatchStats.h"
#include "game/menu/SoundManager.h"
#include "game/movement/MovementScript.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/EffectRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct CombatFixture : ::testing::Test {
    std::unique_ptr<engine::Engine> eng;
    engine::SettingsStore store;
    std::unique_ptr<EffectRig> rig;
    SkillTextManager* texts = nullptr;
    HitSmokeManager* smoke = nullptr;
    SlowMotionScript* slow = nullptr;

    struct Fighter {
        engine::GameObject* root = nullptr;
        MovementScript* movement = nullptr;
        HealthScript* health = nullptr;
        SetupScript* setup = nullptr;
    };

    void SetUp() override {
        engine::Physics2D::resetSettings();
        std::string error;
        ASSERT_TRUE(engine::Physics2D::loadSettingsFile(RAGFIGHT_SOURCE_DIR "/content/physics.json", error))
            << error;
        engine::SettingsStore::setInstance(&store);
        BadLogic::resetForTests();
        CoinManager::resetForTests();
        MatchStats::reset();
        eng = std::make_unique<engine::Engine>();
        rig = std::make_unique<EffectRig>();
        rig->spawn(*eng);
        engine::GameObject& fx = scene().createObject("Effects");
        slow = &fx.addComponent<SlowMotionScript>();
        SlowMotionScript::Instance = slow;
        eng->frame(); // the text pools and the smoke manager take their Instance before the first frame
        texts = SkillTextManager::Instance.get();
        smoke = HitSmokeManager::Instance.get();
        ASSERT_TRUE(texts && smoke && SoundManager::Instance);
    }

    /// Starts of the hurt sound (the sound player's clipDame).
    int hurtSounds() const { return rig->played("blow"); }

    void TearDown() override {
        eng.reset();
        rig.reset();
        GUIManager::Instance = nullptr;
        engine::SettingsStore::setInstance(nullptr);
        engine::Physics2D::resetSettings();
        BadLogic::resetForTests();
        CoinManager::resetForTests();
    }

    engine::Scene& scene() { return eng->activeScene(); }

    /// A fighter root, inactive until activate(): parts are added first so that they wake with it.
    Fighter fighter(const std::string& side, const std::string& layer, int health = 20,
                    engine::Vec3 at = {}) {
        Fighter f;
        f.root = &scene().createObject(side + "Fighter");
        f.root->setActive(false);
        f.root->setTag(side);
        f.root->transform().setPosition(at);
        f.setup = &f.root->addComponent<SetupScript>();
        f.setup->nameLayer_body = side;
        f.setup->fix_nameOfLayer = layer;
        f.setup->timedelay = 0.1f;
        f.movement = &f.root->addComponent<MovementScript>();
        f.movement->power = 100;
        f.movement->timeLockControl = 0.5f;
        f.health = &f.root->addComponent<HealthScript>();
        f.health->health = health;
        return f;
    }

    /// A hurtable part (nameTag) or, with an empty nameTag, a striking part carrying `kind`.
    SwapColorOnHit& part(Fighter& f, const std::string& name, const std::string& nameTag,
                         TYPE_ATTACK kind = TYPE_ATTACK::PUNCH, engine::Vec3 local = {}) {
        engine::GameObject& go = scene().createObject(name, &f.root->transform());
        go.transform().setLocalPosition(local);
        SwapColorOnHit& s = go.addComponent<SwapColorOnHit>();
        s.nameTag = nameTag;
        if (nameTag.empty()) {
            s.nameTagAttack = "Attack";
            go.addComponent<TypeAttack>().typeAttack = kind;
            scene().createObject("PointForce", &go.transform());
        }
        return s;
    }

    /// Wakes the fighter and runs one frame so that every part has started.
    void activate(Fighter& f) {
        f.root->setActive(true);
        eng->frame();
    }

    /// A hazard or other plain object with a tag and an attack kind.
    engine::GameObject& thing(const std::string& name, const std::string& tag, TYPE_ATTACK kind,
                              engine::Vec3 at = {}) {
        engine::GameObject& go = scene().createObject(name);
        go.setTag(tag);
        go.transform().setPosition(at);
        go.addComponent<TypeAttack>().typeAttack = kind;
        return go;
    }

    /// A contact beginning between part `p` and `other` at `point`, as the physics dispatch reports it.
    static void touch(SwapColorOnHit& p, engine::GameObject& other, engine::Vec2 point) {
        engine::Collision2D c;
        c.gameObject = &other;
        c.transform = &other.transform();
        c.contactCount = 1;
        c.contacts[0].point = point;
        p.onCollisionEnter(c);
    }

    /// Runs frames until `seconds` of real time have passed.
    void realSeconds(double seconds) { eng->stepRealSeconds(seconds); }
};
