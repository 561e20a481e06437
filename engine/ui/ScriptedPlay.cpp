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
        if (found || root.name() != rootName) return;
        if (rest.empty()) found = &root;
        else if (Transform* t = root.transform().find(rest)) found = &t->gameObject();
    });
    return found;
}

/// The highest object above (or at) `go` that is inactive itself, which hides it.
const GameObject* hiddenBy(const GameObject& go) {
    const GameObject* hider = nullptr;
    for (const Transform* t = &go.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) hider = &t->gameObject();
    return hider;
}

/// Why a tap at the centre of `button` would not press it; empty when it would.
std::string tapProblem(const Button& button) {
    const GameObject& go = button.gameObject();
    const std::optional<Vec2> at = tapPoint(go);
    if (!at) return "it has no RectTransform, so it is nowhere on the screen";
    const Vec2 p = *at;
    const std::string where = fmt::format("a tap at its centre ({:.0f}, {:.0f})", p.x, p.y);
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(Screen::width) || p.y > static_cast<float>(Screen::height))
        return fmt::format("{} is off the {}x{} screen", where, Screen::width, Screen::height);
    GameObject* target = UiSystem::pressTargetAt(p);
    if (target == &go) return {};
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) {
        const auto* mask = t->gameObject().getComponent<RectMask2D>();
        const auto* rect = t->gameObject().getComponent<RectTransform>();
        if (mask && mask->enabled() && rect && !rect->screenRect().contains(p))
            return fmt::format("{} is outside {}, which clips it (scroll it into view first)", where,
                               pathOf(t->gameObject()));
    }
    Graphic* hit = UiSystem::raycast(p);
    if (!hit)
        return where + " reaches no graphic that takes pointers (give the button, or a graphic under it, "
                       "raycastTarget)";
    if (!target)
        return fmt::format("{} reaches {}, which presses nothing", where, pathOf(hit->gameObject()));
    if (&hit->gameObject() == target)
        return fmt::format("{} reaches {} instead", where, pathOf(*target));
    return fmt::format("{} reaches {} (through {}) instead", where, pathOf(*target), pathOf(hit->gameObject()));
}

} // namespace

GameObject* findObject(std::string_view path) {
    if (!Engine::exists()) return nullptr;
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Engine& engine = Engine::current();
    if (GameObject* go = findIn(engine.activeScene(), rootName, rest)) return go;
    return findIn(engine.persistentScene(), rootName, rest);
}

std::string pathOf(const GameObject& go) {
    std::string path;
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
    const std::string name(path.empty() || path.front() == '/' ? path : "/" + std::string(path));
    GameObject* go = findObject(path);
    if (!go) return fmt::format("{}: no such object", name);
    if (!go->activeInHierarchy()) {
        const GameObject* hider = hiddenBy(*go);
        return hider && hider != go ? fmt::format("{}: hidden ({} is inactive)", name, pathOf(*hider))
                                    : fmt::format("{}: hidden (inactive)", name);
    }
    Button* button = go->getComponent<Button>();
    if (!button) return fmt::format("{}: not a button", name);
    if (!button->isActiveAndEnabled()) return fmt::format("{}: its Button is disabled", name);
    if (!button->isInteractable()) return fmt::format("{}: not interactable now", name);
    if (std::string problem = tapProblem(*button); !problem.empty())
        return fmt::format("{}: {}; a player cannot press it", name, problem);
    return {};
}

Button* pressableButton(std::string_view path) {
    if (!whyNotPressable(path).empty()) return nullptr;
    return findObject(path)->getComponent<Button>();
}

bool press(std::string_view path, std::string* why) {
    std::string problem = whyNotPressable(path);
    if (!problem.empty()) {
        if (why) *why = std::move(problem);
        return false;
    }
    findObject(path)->getComponent<Button>()->press();
    return true;
}

std::vector<std::string> pressablePaths() {
    std::vector<std::string> out;
    if (!Engine::exists()) return out;
    for (Button* b : Engine::current().findObjectsOfType<Button>()) {
        const std::string path = pathOf(b->gameObject());
        if (findObject(path) != &b->gameObject()) continue;
        if (pressableButton(path)) out.push_back(path);
    }
    return out;
}

} // namespace engine::scripted
