#pragma once
// The fight scenes' real effect managers and sound player, made from their content prefabs,
// with a null audio backend that counts the clips started, so tests read what a player would
// have seen and heard.
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/WorldText.h"
#include "game/fighter/CreateObjectPooling.h"
#include "game/fighter/HiAManScript.h"
#include "game/fighter/HitBMan.h"
#include "game/fighter/HitCircleBMan.h"
#include "game/fighter/HitCircleManager.h"
#include "game/fighter/HitSmokeManager.h"
#include "game/fighter/SkillTextManager.h"
#include "game/fighter/TextCoinManager.h"
#include "game/fighter/TitleSkillEffect.h"
#include "game/menu/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct EffectRig {
    engine::NullAudioBackend audio;

    EffectRig() {
        engine::setAudioBackend(&audio);
        engine::audiomixer::reset();
    }
    ~EffectRig() { engine::setAudioBackend(nullptr); }
    EffectRig(const EffectRig&) = delete;
    EffectRig& operator=(const EffectRig&) = delete;

    /// Instantiates match/hit_effects and audio/sound_manager into the engine's active scene.
    void spawn(engine::Engine& eng) {
        for (const char* path : {"match/hit_effects", "audio/sound_manager"}) {
            engine::Prefab p = engine::Prefab::load(path);
            ASSERT_TRUE(p) << path;
            eng.instantiate(*p);
        }
    }

    /// Texts of the showing copies of a text pool, in pool order.
    template <class Pool> static std::vector<std::string> shown(const Pool& pool) {
        std::vector<std::string> out;
        for (const auto& g : pool.Gos)
            if (g && g->activeSelf())
                if (auto* t = g->template getComponent<TitleSkillEffect>(); t && t->txtTitle)
                    out.push_back(t->txtTitle->text);
        return out;
    }
    /// The text the last copy showing holds ("" when none shows).
    template <class Pool> static std::string lastShown(const Pool& pool) {
        auto s = shown(pool);
        return s.empty() ? std::string() : s.back();
    }
    /// Puts every copy of a text pool away.
    template <class Pool> static void hideAll(const Pool& pool) {
        for (const auto& g : pool.Gos)
            if (g) g->setActive(false);
    }
    /// Copies of an effect pool that are showing.
    static int showing(const CreateObjectPooling* pool) {
        int n = 0;
        if (pool)
            for (const auto& g : pool->objectsPool)
                n += g && g->activeSelf();
        return n;
    }
    /// How often a clip was started since the rig was made.
    int played(const char* clip) const { return audio.startCount(clip); }
};
