#include "game/menu/MenuPlaythrough.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScriptedPlay.h"
#include "game/match/HeadlessSession.h"
#include "game/match/MatchStats.h"
#include "game/menu/ButtonGetCoin.h"
#include "game/menu/ButtonLevel.h"
#include "game/menu/ButtonMode.h"
#include "game/movement/AutoplayBot.h"
#include "game/state/BadLogic.h"
#include "game/state/CoinManager.h"
#include "game/state/RAMMode.h"
#include "game/state/SavedProgress.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>

using engine::GameObject;

std::string PlayedLevel::toJsonLine() const {
    nlohmann::ordered_json j;
    j["scene"] = scene;
    j["outcome"] = outcome;
    j["stars"] = stars;
    j["coins"] = coins;
    j["kills"] = kills;
    j["killCoins"] = killCoins;
    return j.dump();
}

namespace {

// Walks from the object up to its root and puts each name in front: Play inside Panel inside
// Canvas gives "/Canvas/Panel/Play".
std::string pathOf(const GameObject& go) {
    std::string path;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        path = "/" + t->gameObject().name() + path;
    return path;
}

/// The path of a button that a click would work on now, or "".
std::string pressablePath(const GameObject& go) {
    const std::string path = pathOf(go);
    return engine::scripted::pressableButton(path) ? path : std::string{};
}

/// The first button of the live scenes bound to `call` ("StartManager.one_player") that can be pressed.
std::string boundButton(engine::Engine& engine, const std::string& call) {
    std::string found;
    for (engine::Button* b : engine.findObjectsOfType<engine::Button>()) {
        if (!found.empty()) break;
        for (const engine::EventBinding& e : b->onClick.bindings)
            if (e.component + "." + e.handler == call) {
                found = pressablePath(b->gameObject());
                // A bound button that cannot be pressed now leaves `found` empty, so the search
                // goes on to the next one with the same binding.
                if (!found.empty()) break;
            }
    }
    return found;
}

// The first scene of the build list counts as the menu and every other scene as a level; with an
// empty list nothing is the menu.
bool sceneIsMenu(engine::Engine& engine) {
    const auto& list = engine.scenes().buildList();
    return !list.empty() && engine.scenes().activeName() == list.front();
}

class Driver {
public:
    Driver(engine::Engine& e, const PlaythroughOptions& o, const std::function<void(const PlayedLevel&)>& cb,
           PlaythroughResult& r)
        : engine(e), options(o), onLevel(cb), result(r) {}

    /// One look at the screen between frames; false when the run is over.
    bool step() {
        const double now = engine.clock().now();
        // The time is counted from the start of the latest match, or from 0 before the first one,
        // so the menus after a match use up the same allowance.
        if (now - levelSince > options.secondsPerLevel)
            return fail("a level took longer than the time allowed");
        if (now < nextPressAt) return true;
        return sceneIsMenu(engine) ? menu() : fight();
    }

private:
    bool press(const std::string& path) {
        if (path.empty() || !engine::scripted::press(path)) return false;
        engine::log::debug("{:.2f} s: pressed {}", engine.clock().now(), path);
        // Holds off the next look for 0.3 virtual seconds so the screen can react: after a press
        // at 2.0 s, nothing is tried before 2.3 s.
        nextPressAt = engine.clock().now() + 0.3;
        return true;
    }

    // Tries the daily reward, the levels, the modes and then the two bound menu buttons, and stops
    // at the first successful press. It returns true even when nothing can be pressed, which
    // leaves a stuck menu to the time limit in step().
    bool menu() {
        // Makes the next look outside the menu count as a new level, whatever the result flags
        // hold.
        inLevel = false;
        // The daily reward, as a player would take it.
        for (ButtonGetCoin* day : engine.findObjectsOfType<ButtonGetCoin>())
            if (day->btn && press(pressablePath(day->btn->gameObject()))) return true;
        // The level list: the first level that is open but not won yet, else the first open one.
        std::string firstOpen;
        for (ButtonLevel* level : engine.findObjectsOfType<ButtonLevel>()) {
            const std::string path = pressablePath(level->gameObject());
            if (path.empty()) continue;
            const int v = engine::SettingsStore::instance().getInt(
                SavedProgress::levelKey(level->key, level->currentLevel), 0);
            if (v == 4) {
                press(path);
                return true;
            }
            if (firstOpen.empty()) firstOpen = path;
        }
        if (!firstOpen.empty()) {
            press(firstOpen);
            return true;
        }
        // The mode list: the last unlocked mode (the campaign moves on to it).
        std::string mode;
        for (ButtonMode* m : engine.findObjectsOfType<ButtonMode>())
            if (m->isUnlocked() && m->bttnMode) {
                const std::string path = pressablePath(m->bttnMode->gameObject());
                // Each later match overwrites the earlier one, so the last unlocked mode in search
                // order with a pressable button wins.
                if (!path.empty()) mode = path;
            }
        if (press(mode)) return true;
        for (const char* call : {"StartManager.activeSelectMode", "StartManager.one_player"})
            if (press(boundButton(engine, call))) return true;
        return true;
    }

    bool fight() {
        // A match starts with its result flags cleared: a new level (or the next one) has begun.
        if (!inLevel || (recorded && !BadLogic::win && !BadLogic::lose)) {
            inLevel = true;
            recorded = false;
            levelSince = engine.clock().now();
            scene = engine.scenes().activeName();
            killsBefore = MatchStats::kills;
            killCoinsBefore = MatchStats::coinsPaid;
        }
        if (GameObject* player = engine.findWithTag("Player");
            options.autoplay && player && !player->getComponent<AutoplayBot>())
            player->addComponent<AutoplayBot>();
        for (const char* call :
             {"TutorialManager.NeverShowAgain", "TutorialManager.clickDone", "PanelMission.clickStart"})
            if (press(boundButton(engine, call))) return true;
        if (!BadLogic::win && !BadLogic::lose) return true;
        const std::string next =
            BadLogic::win ? boundButton(engine, "GUIManager.click_NextLevel") : std::string{};
        const std::string back = boundButton(engine, "GUIManager.click_ToLevels");
        if (next.empty() && back.empty()) return true; // the end panel is not up yet
        if (recorded) return true; // Next or the level list was pressed: the scene is changing
        {
            recorded = true;
            PlayedLevel l;
            l.scene = scene;
            l.outcome = BadLogic::win ? "won" : "lost";
            l.stars = SavedProgress::starsOf(engine::SettingsStore::instance().getInt(
                SavedProgress::levelKey(RAMMode::nameMode, levelNumber(RAMMode::nameLevel)), 0));
            l.coins = engine::SettingsStore::instance().getInt("COIN", 0);
            l.kills = MatchStats::kills - killsBefore;
            l.killCoins = MatchStats::coinsPaid - killCoinsBefore;
            result.levels.push_back(l);
            if (onLevel) onLevel(l);
            if (static_cast<int>(result.levels.size()) >= options.levels) return false;
        }
        press(!next.empty() ? next : back);
        return true;
    }

    // Reads the leading digits: "12" and "12b" give 12, while an empty text or one that starts
    // with a letter leaves n at 0.
    static int levelNumber(const std::string& text) {
        int n = 0;
        std::from_chars(text.data(), text.data() + text.size(), n);
        return n;
    }

    bool fail(std::string why) {
        result.error = std::move(why);
        return false;
    }

    engine::Engine& engine;
    const PlaythroughOptions& options;
    const std::function<void(const PlayedLevel&)>& onLevel;
    PlaythroughResult& result;
    double nextPressAt = 0;
    double levelSince = 0;
    bool inLevel = false;
    bool recorded = false;
    std::string scene;
    int killsBefore = 0, killCoinsBefore = 0; ///< the match totals when this level began
};

} // namespace

PlaythroughResult playFromMenu(const PlaythroughOptions& options,
                               const std::function<void(const PlayedLevel&)>& onLevel) {
    PlaythroughResult r;
    const HeadlessSession session(options.seed, options.dataDir);
    r.seed = session.seed();
    BadLogic::win = BadLogic::lose = BadLogic::pause = BadLogic::timeUp = false;
    CoinManager::GetCoin();
    {
        engine::Engine engine(std::make_unique<engine::VirtualClock>());
        const bool loaded = options.loadContent
                                ? options.loadContent(engine, options.contentDir)
                                : HeadlessSession::loadContentFolder(engine, options.contentDir);
        const auto& list = engine.scenes().buildList();
        if (!loaded) {
            r.error = "the content could not be loaded";
        } else if (list.empty()) {
            r.error = "the build list is empty";
        } else if (!engine.loadSceneNow(list.front())) {
            r.error = "scene \"" + list.front() + "\" could not be loaded";
        } else {
            // The screen is looked at only after a frame has run, as a player sees the menu
            // before touching it: before the first frame its components have not started, so
            // the daily panel would not yet know which day is due or what was collected.
            Driver driver(engine, options, onLevel, r);
            do
                engine.frame();
            while (driver.step());
            r.ok = r.error.empty();
        }
    }
    return r;
}
