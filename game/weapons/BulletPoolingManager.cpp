/*
 * Makes all the scene's bullets at start and lends them out by switching them on. There is no list
 * of free bullets: a bullet is free when it is inactive, so one that ends its flight by
 * deactivating itself is back in the pool at once. Other code reaches the pool through Instance.
 */
#include "game/weapons/BulletPoolingManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/CountLimit.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/storage/SettingsStore.h"
#include "game/match/MatchStats.h"
#include "game/weapons/BulletPistol.h"

ENGINE_REGISTER_COMPONENT(BulletPoolingManager)

void BulletPoolingManager::reflect(engine::Fields& f) {
    f("prefBullet", prefBullet);
    f("numberBullet", numberBullet);
    f.range("numberBullet", 0, kMaxBullets);
    f("ad", ad);
}

void BulletPoolingManager::start() {
    if (engine::AudioSource* a = ad.get(); a && engine::SettingsStore::instance().getInt("SOUND") != 1)
        a->setMute(true);
    Instance = this;
    m_layerPlayer = engine::Physics2D::nameToLayer("BulletPlayer");
    m_layerEnemy = engine::Physics2D::nameToLayer("BulletEnemy");

    // Emptied before the early return, so a pool without a template or a count holds nothing and
    // _ChooseBullet finds no bullet.
    go.clear();
    bulletPistol.clear();
    if (!prefBullet || numberBullet < 1) {
        engine::log::info("bullet pool '{}' has {}; guns in this scene fire no bullets", gameObject().name(),
                          prefBullet ? "numberBullet " + std::to_string(numberBullet) : "no bullet template");
        return;
    }
    numberBullet = engine::limitCount(*this, "numberBullet", numberBullet, kMaxBullets);
    for (int i = 0; i < numberBullet; ++i) {
        engine::GameObject& copy = engine::instantiate(*prefBullet);
        copy.setActive(false);
        // The two lists run in parallel: index i must mean the same copy in both, because
        // _ChooseBullet searches one and launches through the other.
        go.emplace_back(&copy);
        bulletPistol.emplace_back(copy.getComponent<BulletPistol>());
    }
}

void BulletPoolingManager::playSound() {
    if (engine::AudioSource* a = ad.get()) a->playOneShot(a->clip());
}

void BulletPoolingManager::_ChooseBullet(engine::Vec3 pos, engine::Vec3 direction, bool ofPlayer,
                                         const std::string& gun) {
    for (size_t i = 0; i < go.size(); ++i) {
        engine::GameObject* b = go[i].get();
        if (!b || b->activeInHierarchy()) continue;
        const int layer = ofPlayer ? m_layerPlayer : m_layerEnemy;
        // Set while the bullet is still inactive, so it enters play on the shooter's side. A
        // negative layer number leaves the bullet on the layer it has.
        if (layer >= 0) b->setLayer(layer);
        b->setActive(true);
        if (BulletPistol* bullet = bulletPistol[i].get()) {
            bullet->firedBy = gun;
            bullet->SetOnStart(pos, direction);
        }
        // Counts launched bullets only; a shot that finds no free bullet leaves the total alone.
        ++MatchStats::bulletsFired;
        return;
    }
    // Every bullet is in flight: this shot launches none.
}
