/*
 * Turns slash-separated object paths into objects and judges whether a tap at a button's centre
 * would press it. whyNotPressable, pressableButton and press all go through checkPressable, which
 * looks the object up, then checks that it is active, that its Button is usable and finally that a
 * tap reaches it, stopping at the first failure. pressablePaths runs the same check over the
 * buttons it finds. Nothing is remembered between calls, so an answer holds only for the moment it
 * was asked.
 */
#include "engine/ui/ScriptedPlay.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <spdlog/fmt/fmt.h>

namespace engine::scripted {
namespace {

GameObject* findIn(const Scene& scene, std::string_view rootName, std::string_view rest) {
    // Asked every frame by scripted play: walk the roots without making a list of them.
    GameObject* found = nullptr;
    scene.forEachRoot([&](GameObject& root) {
        // The first match wins, but a root with the right name that lacks the rest of the path
        // does not end the search: a later root of the same name still gets its turn.
        if (found || root.name() != rootName) return;
        if (rest.empty()) found = &root;
        else if (Transform* t = root.transform().find(rest)) found = &t->gameObject();
    });
    return found;
}

/// The highest object above (or at) `go` that is inactive itself, which hides it.
const GameObject* hiddenBy(const GameObject& go) {
    const GameObject* hider = nullptr;
    // The walk goes on to the root and overwrites `hider` each time, so the last one written is
    // the highest. It stays null when every object on the way is active itself.
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) hider = &t->gameObject();
    return hider;
}

/// Whether a tap at the centre of `button` would press it; when not, and `why` is given, the
/// reason goes there. Scripted play asks every frame, so the reason is only worded when wanted.
bool tapPresses(const Button& button, std::string* why) {
    const GameObject& go = button.gameObject();
    const std::optional<Vec2> at = tapPoint(go);
    if (!at) {
        if (why) *why = "it has no RectTransform, so it is nowhere on the screen";
        return false;
    }
    const Vec2 p = *at;
    const auto where = [&] { return fmt::format("a tap at its centre ({:.0f}, {:.0f})", p.x, p.y); };
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::width) || p.y > static_cast<float>(Screen::height)) {
        if (why) *why = fmt::format("{} is off the {}x{} screen", where(), Screen::width, Screen::height);
        return false;
    }
    GameObject* target = UiSystem::pressTargetAt(p);
    // Only the button's own object counts. The graphic that takes the tap may be a child, since
    // the press goes to the nearest handler at or above it.
    if (target == &go) return true;
    if (!why) return false;
    // The result is already false; from here on the code only words the reason. Clipping masks
    // come first, because a clipped tap falls through to whatever else lies there, and naming that
    // would hide the real cause.
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        const auto* mask = t->gameObject().getComponent<RectMask2D>();
        const auto* rect = t->gameObject().getComponent<RectTransform>();
        if (mask && mask->enabled() && rect && !rect->screenRect().contains(p)) {
            *why = fmt::format("{} is outside {}, which clips it (scroll it into view first)", where(),
                               pathOf(t->gameObject()));
            return false;
        }
    }
    // pressTargetAt gave the object that would take the press; the raycast adds the graphic that
    // was hit, so the message can tell a tap that hits nothing from one that hits something
    // without a press handler.
    Graphic* hit = UiSystem::raycast(p);
    if (!hit)
        *why = where() + " reaches no graphic that takes pointers (give the button, or a graphic under it, "
                         "raycastTarget)";
    else if (!target)
        *why = fmt::format("{} reaches {}, which presses nothing", where(), pathOf(hit->gameObject()));
    else if (&hit->gameObject() == target)
        *why = fmt::format("{} reaches {} instead", where(), pathOf(*target));
    else
        *why = fmt::format("{} reaches {} (through {}) instead", where(), pathOf(*target), pathOf(hit->gameObject()));
    return false;
}

/// The button at `path` when a player could press it now; otherwise nullptr, and the reason in
/// `why` when one is given.
Button* checkPressable(std::string_view path, std::string* why) {
    const auto name = [&] {
        return std::string(path.empty() || path.front() == '/' ? path : "/" + std::string(path));
    };
    // The lookup also returns inactive objects, which lets a hidden button be reported differently
    // from a missing one.
    GameObject* go = findObject(path);
    if (!go) {
        if (why) *why = fmt::format("{}: no such object", name());
        return nullptr;
    }
    if (!go->activeInHierarchy()) {
        if (why) {
            // When both the button and a parent are inactive, the parent is named, since
            // activating the button alone would not show it.
            const GameObject* hider = hiddenBy(*go);
            *why = hider && hider != go ? fmt::format("{}: hidden ({} is inactive)", name(), pathOf(*hider))
                                        : fmt::format("{}: hidden (inactive)", name());
        }
        return nullptr;
    }
    Button* button = go->getComponent<Button>();
    // The null test must stay first, because the later conditions dereference `button`.
    const char* problem = !button                          ? "not a button"
                          : !button->isActiveAndEnabled() ? "its Button is disabled"
                          : !button->isInteractable()     ? "not interactable now"
                                                          : nullptr;
    if (problem) {
        if (why) *why = fmt::format("{}: {}", name(), problem);
        return nullptr;
    }
    std::string tap;
    // Passing null on when no reason is wanted skips the text formatting. `why` is written only on
    // failure, so on success it keeps what the caller had in it.
    if (!tapPresses(*button, why ? &tap : nullptr)) {
        if (why) *why = fmt::format("{}: {}; a player cannot press it", name(), tap);
        return nullptr;
    }
    return button;
}

} // namespace

GameObject* findObject(std::string_view path) {
    if (!Engine::exists()) return nullptr;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    // "/Canvas/GUIPlay/ButtonStart" has lost its leading slash by now and splits into root
    // "Canvas" and rest "GUIPlay/ButtonStart". "Canvas" and "Canvas/" both leave the rest empty,
    // which means the root itself.
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine& engine = Engine::current();
    if (GameObject* go = findIn(engine.activeScene(), rootName, rest)) return go;
    return findIn(engine.persistentScene(), rootName, rest);
}

std::string pathOf(const GameObject& go) {
    std::string path;
    // Climbs from the object to its root, putting each name in front: "/ButtonStart", then
    // "/GUIPlay/ButtonStart".
    for (const Transform* t = &go.transform(); t; t = t->parent())
        path.insert(0, "/" + t->gameObject().name());
    return path;
}

std::optional<Vec2> tapPoint(const GameObject& go) {
    const RectTransform* rt = go.getComponent<RectTransform>();
    if (!rt) return std::nullopt;
    return rt->screenRect().center();
}

std::string whyNotPressable(std::string_view path) {
    std::string why;
    checkPressable(path, &why);
    return why;
}

Button* pressableButton(std::string_view path) {
    return checkPressable(path, nullptr);
}

bool press(std::string_view path, std::string* why) {
    Button* button = checkPressable(path, why);
    if (!button) return false;
    button->press();
    return true;
}

std::vector<std::string> pressablePaths() {
    std::vector<std::string> out;
    if (!Engine::exists()) return out;
    for (Button* b : Engine::current().findObjectsOfType<Button>()) {
        const std::string path = pathOf(b->gameObject());
        // findObject returns the first object on a path, so a button that is not that object is
        // skipped; otherwise the path would be listed for the wrong button.
        if (findObject(path) != &b->gameObject()) continue;
        if (pressableButton(path)) out.push_back(path);
    }
    return out;
}

} // namespace engine::scripted
