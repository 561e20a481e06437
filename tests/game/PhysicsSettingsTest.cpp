// The game's physics layers, collision matrix and tags (content/physics.json): every name the
// fighter, weapon and hazard logic matches is defined, and the matrix gives the collisions a
// fight needs.
#include "engine/core/ContentDir.h"
#include "engine/assets/PhysicsSettingsFile.h"
#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

using engine::Physics2D;

namespace {
class GamePhysicsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        previous = engine::contentDir();
        engine::setContentDir(engine::defaultContentDir());
        ASSERT_TRUE(engine::applyContentPhysicsSettings());
    }
    void TearDown() override {
        Physics2D::resetSettings();
        engine::setContentDir(previous);
    }
    static bool collide(const char* a, const char* b) {
        const int la = Physics2D::nameToLayer(a), lb = Physics2D::nameToLayer(b);
        EXPECT_GE(la, 0) << a;
        EXPECT_GE(lb, 0) << b;
        return !Physics2D::getIgnoreLayerCollision(la, lb);
    }
    std::filesystem::path previous;
};

const char* const kFighterLayers[] = {"Player1", "Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5", "Enemy6"};
const char* const kEnemyLayers[] = {"Enemy1", "Enemy2", "Enemy3", "Enemy4", "Enemy5", "Enemy6"};
} // namespace

TEST_F(GamePhysicsSettings, EveryLayerAndTagTheGameMatchesIsDefined) {
    for (const char* layer : {"Default", "Player1", "WeaponPlayer", "WeaponEnemy", "LIMIT", "Axe",
                              "SAWofPLAYER", "AXEofE", "Enemy1", "Enemy6"})
        EXPECT_GE(Physics2D::nameToLayer(layer), 0) << layer;
    EXPECT_EQ(Physics2D::nameToLayer("Default"), 0);
    for (const char* tag :
         {"Untagged", "Player", "Enemy", "HEAD", "BODY", "ARM", "LEG", "PlayerAttack", "EnemyAttack",
          "Weapon_Stick", "SPIKES", "platform", "SLOWTRIGGER", "SLOW_PLAYER", "BLOCKCOLOR", "MUSIC"})
        EXPECT_TRUE(Physics2D::isTagDefined(tag)) << tag;
    EXPECT_FALSE(Physics2D::isTagDefined("HAND")) << "HAND is a hit-text name, not a tag";
    // The loader's layer numbers are the physics engine's.
    const auto& file = engine::contentPhysicsSettings();
    for (size_t i = 0; i < file.layers.size(); ++i)
        if (!file.layers[i].empty()) {
            EXPECT_EQ(Physics2D::nameToLayer(file.layers[i]), int(i)) << file.layers[i];
        }
}

TEST_F(GamePhysicsSettings, MatrixGivesTheCollisionsAFightNeeds) {
    for (const char* f : kFighterLayers) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(collide(f, f)) << "a fighter's own parts do not collide with each other";
        EXPECT_TRUE(collide(f, "Default")) << "fighters stand on the ground";
        EXPECT_FALSE(collide(f, "LIMIT")) << "weapon bounds do not stop fighters";
        // Held weapons hit the other side by default; the pick-up switches off their holder's layer.
        EXPECT_TRUE(collide(f, "WeaponPlayer"));
        EXPECT_TRUE(collide(f, "WeaponEnemy"));
    }
    EXPECT_TRUE(collide("Player1", "Enemy1")) << "the sides meet";
    EXPECT_TRUE(collide("Enemy1", "Enemy2")) << "enemies crowd each other";
    // Free weapons (layer Default) and free axe blades stay inside the bounds.
    EXPECT_TRUE(collide("Default", "LIMIT"));
    EXPECT_TRUE(collide("Axe", "LIMIT"));
    EXPECT_TRUE(collide("WeaponPlayer", "LIMIT")) << "switched off only while held";
    EXPECT_TRUE(collide("WeaponPlayer", "WeaponEnemy")) << "weapons clash";
    // A held axe's blade cuts the other side, never its holder.
    EXPECT_FALSE(collide("SAWofPLAYER", "Player1"));
    EXPECT_TRUE(collide("SAWofPLAYER", "Enemy3"));
    for (const char* e : kEnemyLayers) {
        EXPECT_FALSE(collide("AXEofE", e)) << e;
        EXPECT_TRUE(collide("AXEofE", "Player1"));
    }
    EXPECT_FALSE(collide("SAWofPLAYER", "LIMIT"));
    EXPECT_FALSE(collide("AXEofE", "LIMIT"));
}
