// What a simulation reports when its physics breaks down or its scene does not exist: a body that
// is no longer a finite number is named in the line ("nonFinite": true) and fails the run, where
// the bounds alone would have skipped it.
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/match/EndGameScript.h"
#include "game/match/GUIManager.h"
#include "game/match/MatchRunner.h"
#include "game/state/BadLogic.h"

#include <gtest/gtest.h>

TEST(SimOutcome, ABodyGoneNonFiniteIsReportedAndFailsTheRun) {
    struct Case {
        const char* what;
        const char* scene;
        bool push; ///< an impulse too large for a float, every frame
        bool nonFinite;
        int status;
    };
    const Case cases[] = {
        {"a box at rest", "Box", false, false, 0},
        {"a box pushed beyond float range", "Box", true, true, 1},
        {"a scene that does not exist", "Nowhere", false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchRunOptions o;
        o.scene = c.scene;
        o.seed = 1;
        o.seconds = 1;
        o.loadContent = [](engine::Engine& e, const std::filesystem::path&) {
            e.scenes().registerScene("Box", [](engine::Scene& s) {
                engine::GameObject& box = s.createObject("Crate");
                box.addComponent<engine::Rigidbody2D>();
                box.addComponent<engine::BoxCollider2D>();
                return true;
            });
            e.scenes().setBuildList({"Box"});
            return true;
        };
        if (c.push)
            o.afterFrame = [](engine::Engine& e) {
                for (engine::Rigidbody2D* rb : e.findObjectsOfType<engine::Rigidbody2D>())
                    rb->addForce({3e38f, 0}, engine::ForceMode2D::Impulse);
                return true;
            };
        engine::log::LogCapture capture;
        const MatchResult r = runMatch(o);
        EXPECT_EQ(r.nonFinite, c.nonFinite);
        EXPECT_EQ(r.exitStatus(), c.status);
        const std::string line = r.toJsonLine();
        EXPECT_EQ(line.find("\"nonFinite\":true") != std::string::npos, c.nonFinite) << line;
        if (c.nonFinite) {
            EXPECT_NE(line.find("\"nonFiniteBody\":\"Crate\""), std::string::npos) << line;
            EXPECT_TRUE(capture.contains("the body of 'Crate' is no longer finite"));
            EXPECT_LT(r.frames, 60) << "the run stops where the physics broke down";
        }
    }
}

// A match decided when the run's time ran out, but whose result panel had not come up yet, has no
// stars given and could still change (a revive): it is reported unfinished, not won with 0 stars.
TEST(SimOutcome, ADecidedMatchWhoseResultPanelHasNotComeUpIsUnfinished) {
    struct Case {
        const char* what;
        bool decided; ///< the player has won
        bool panelUp; ///< the end panel shows
        const char* outcome;
    };
    const Case cases[] = {
        {"nothing decided", false, false, "timeout"},
        {"won, the panel up", true, true, "won"},
        {"won, the panel not up yet", true, false, "unfinished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchRunOptions o;
        o.scene = "Fight";
        o.seed = 1;
        o.seconds = 0.5;
        o.loadContent = [](engine::Engine& e, const std::filesystem::path&) {
            e.scenes().registerScene("Fight", [](engine::Scene& s) {
                GUIManager& match = s.createObject("Match").addComponent<GUIManager>();
                match.endGameScript = &s.createObject("EndPanel").addComponent<EndGameScript>();
                return true;
            });
            e.scenes().setBuildList({"Fight"});
            return true;
        };
        o.afterFrame = [&c](engine::Engine&) {
            BadLogic::win = c.decided;
            if (GUIManager* m = GUIManager::Instance.get(); m && m->endGameScript)
                m->endGameScript->gameObject().setActive(c.panelUp);
            return true;
        };
        const MatchResult r = runMatch(o);
        EXPECT_EQ(r.outcome, c.outcome);
        BadLogic::resetForTests();
    }
}
