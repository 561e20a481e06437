// Part of `ragfight check`: a fight scene's match controller names the pieces it drives (end and
// pause panels, mission panel, fade, the joystick side marks), its HUD names both joystick
// layouts and the clock's caption, and the camera components sit on a camera. A missing piece
// does not stop a match at run time (it is skipped with one log line), but a level without it is
// not finished, so the check names the file and the reference.
#include "engine/assets/ContentRules.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraScript.h"
#include "game/camera/SlowMotionScript.h"
#include "game/match/EndGameScript.h"
#include "game/match/GUIManager.h"
#include "game/match/GUIScreenSpace.h"
#include "game/match/PauseGameScript.h"
#include "game/presentation/FadeScript.h"

namespace {

template <class F> void forEachInTree(const engine::GameObject& go, F&& f) {
    f(go);
    for (const engine::Transform* t : go.transform().children())
        forEachInTree(t->gameObject(), f);
}

void checkMatchRig(const engine::GameObject& root, const engine::ContentPlace& at,
                   engine::ContentProblems& out) {
    forEachInTree(root, [&](const engine::GameObject& go) {
        if (const GUIManager* gm = go.getComponent<GUIManager>()) {
            const std::string place = at.of(root, go, "/components/GUIManager");
            auto missing = [&](bool has, const char* field, const char* what) {
                if (!has)
                    out.add(at.file, place + "/" + field,
                            std::string("the match controller has no ") + what +
                                " (expected a reference in " + field + ")");
            };
            missing(static_cast<bool>(gm->endGameScript), "endGameScript", "end panel");
            missing(static_cast<bool>(gm->pauseGameScript), "pauseGameScript", "pause panel");
            missing(gm->fadeScript || go.getComponentInChildren<FadeScript>(true), "fadeScript", "fade");
            if (!gm->EndlessMode && !gm->TwoPlayerSolo)
                missing(static_cast<bool>(gm->MissionPanel), "MissionPanel",
                        "mission panel with a start button");
            // Without them the stored joystick side never reaches the fight.
            missing(static_cast<bool>(gm->btnJoyLeft), "btnJoyLeft",
                    "joystick side mark for the left-hand layout, so the stored side is never applied");
            missing(static_cast<bool>(gm->btnJoyRight), "btnJoyRight",
                    "joystick side mark for the right-hand layout");
        }
        if (const GUIScreenSpace* hud = go.getComponent<GUIScreenSpace>()) {
            const std::string place = at.of(root, go, "/components/GUIScreenSpace");
            auto missing = [&](bool has, const char* field, const char* what) {
                if (!has)
                    out.add(at.file, place + "/" + field,
                            std::string("the match HUD has no ") + what + " (expected a reference in " +
                                field + ")");
            };
            missing(static_cast<bool>(hud->canvasJoyLeft), "canvasJoyLeft", "left-hand joystick layout");
            missing(static_cast<bool>(hud->canvasJoyRight), "canvasJoyRight", "right-hand joystick layout");
            if (hud->CanvasPlayerSecond) {
                missing(static_cast<bool>(hud->secondJoyLeft), "secondJoyLeft",
                        "left-hand joystick layout for the second player");
                missing(static_cast<bool>(hud->secondJoyRight), "secondJoyRight",
                        "right-hand joystick layout for the second player");
            }
            if (hud->txtTime)
                missing(static_cast<bool>(hud->txtTitleTime), "txtTitleTime",
                        "caption for its clock, which endless mode turns into the kill count's");
        }
        for (const char* type : {"CameraScript", "SlowMotionScript"}) {
            const bool has = type[0] == 'C' ? go.getComponent<CameraScript>() != nullptr
                                            : go.getComponent<SlowMotionScript>() != nullptr;
            if (has && !go.getComponent<engine::Camera>())
                out.add(at.file, at.of(root, go, std::string("/components/") + type),
                        std::string(type) + " is not on a camera (expected a Camera on the same object)");
        }
    });
}

} // namespace

ENGINE_REGISTER_CONTENT_RULE(checkMatchRig)
