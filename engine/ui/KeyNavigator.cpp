/*
 * Lets keyboard and gamepads work the UI by moving a focus between controls and handing presses to
 * UiSystem::tap(). Each update() folds the frame's input into one Intent, lists the controls that
 * can be reached, replaces a focus that has gone, then acts on back, submit or movement, in that
 * priority. The focus stays hidden until a key calls for it, and a new pointer press clears it.
 * draw() frames the rectangle that update() stored last.
 */
#include "engine/ui/KeyNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shared by all navigators. steerWithDirectionsThisFrame() sets it and the next update() consumes
// it, so a caller that steers with the directions has to claim them again each frame, before
// update() runs.
bool g_steerClaimed = false;

/// Keys and buttons that went down this frame, folded into what they mean here.
struct Intent {
    bool submit = false;
    bool back = false;
    int tab = 0; ///< +1 forward, -1 backward
    Vec2 direction; ///< screen axes (y down); zero when none
};

// Later checks overwrite earlier ones, so the direction is a single step along one axis: Left and
// Up in the same frame give Up, and a D-pad press replaces an arrow key. Submit, back and Tab
// still work while the directions are claimed.
Intent readIntent(const Input& in, bool directionsFree) {
    Intent i;
    i.submit = in.getKeyDown(key::Return) || in.getKeyDown(key::KeypadEnter) || in.getKeyDown(key::Space);
    i.back = in.getKeyDown(key::Escape);
    if (in.getKeyDown(key::Tab))
        i.tab = in.getKey(key::LeftShift) || in.getKey(key::RightShift) ? -1 : 1;
    if (directionsFree) {
        if (in.getKeyDown(key::Left)) i.direction = {-1, 0};
        if (in.getKeyDown(key::Right)) i.direction = {1, 0};
        if (in.getKeyDown(key::Up)) i.direction = {0, -1};
        if (in.getKeyDown(key::Down)) i.direction = {0, 1};
    }
    for (int slot = 0; slot < Input::kMaxGamepads; ++slot) {
        const GamepadState& pad = in.gamepad(slot);
        if (!pad.connected) continue;
        i.submit = i.submit || pad.buttonDown(GamepadButton::South);
        i.back = i.back || pad.buttonDown(GamepadButton::East) || pad.buttonDown(GamepadButton::Start);
        if (!directionsFree) continue;
        if (pad.buttonDown(GamepadButton::DpadLeft)) i.direction = {-1, 0};
        if (pad.buttonDown(GamepadButton::DpadRight)) i.direction = {1, 0};
        if (pad.buttonDown(GamepadButton::DpadUp)) i.direction = {0, -1};
        if (pad.buttonDown(GamepadButton::DpadDown)) i.direction = {0, 1};
    }
    return i;
}

const KeyNavigator::Target* findTarget(const std::vector<KeyNavigator::Target>& targets, const GameObject* go) {
    for (const auto& t : targets)
        if (&t.control->gameObject() == go) return &t;
    return nullptr;
}

/// The visible control with the highest keyMain (> 0), the topmost of equals.
const KeyNavigator::Target* mainTarget(const std::vector<KeyNavigator::Target>& targets) {
    const KeyNavigator::Target* best = nullptr;
    for (const auto& t : targets)
        if (t.control->keyMain > 0 && (!best || t.control->keyMain >= best->control->keyMain)) best = &t;
    return best;
}

// Searched from the end because targets follow draw order, so the back control of a panel on top
// is found before one underneath.
const KeyNavigator::Target* backTarget(const std::vector<KeyNavigator::Target>& targets) {
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (it->control->keyBack) return &*it;
    return nullptr;
}
} // namespace

void KeyNavigator::steerWithDirectionsThisFrame() {
    g_steerClaimed = true;
}

std::vector<KeyNavigator::Target> KeyNavigator::visibleTargets(const UiSystem& ui) {
    std::vector<Target> out;
    std::vector<GameObject*> seen;
    for (const UiSystem::Entry& e : ui.entriesInDrawOrder()) {
        GameObject* go = ui.pressTargetFrom(&e.graphic->gameObject());
        if (!go || std::find(seen.begin(), seen.end(), go) != seen.end()) continue;
        // Several graphics can lead to the same control, such as a button's image and its label.
        // Recording the object before the tests below means each is judged once, even if it fails
        // them.
        seen.push_back(go);
        auto* control = go->getComponent<Selectable>();
        auto* rect = go->getComponent<RectTransform>();
        if (!control || !rect || !control->isActiveAndEnabled() || !control->isInteractable()) continue;
        const UiRect screen = rect->screenRect();
        // Only what a tap at its centre would reach: nothing drawn over it, not clipped away.
        if (ui.pressTargetAt(screen.center()) != go) continue;
        out.push_back({control, screen});
    }
    return out;
}

Selectable* KeyNavigator::focused() const {
    GameObject* go = m_shown ? m_focus.get() : nullptr;
    return go ? go->getComponent<Selectable>() : nullptr;
}

void KeyNavigator::clearFocus() {
    m_shown = false;
    m_focus.reset();
}

void KeyNavigator::showFocus(const std::vector<Target>& targets) {
    // With no targets the focus counts as shown but points at nothing; the next update() then
    // finds no match and tries again.
    m_shown = true;
    const Target* t = mainTarget(targets);
    if (!t && !targets.empty()) t = &targets.front();
    m_focus = t ? Ref<GameObject>(&t->control->gameObject()) : Ref<GameObject>();
}

void KeyNavigator::step(const std::vector<Target>& targets, int by) {
    if (targets.empty()) return;
    const Target* cur = findTarget(targets, m_focus.get());
    const auto n = static_cast<std::ptrdiff_t>(targets.size());
    // Without a current target, a forward step starts at -1 and lands on the first, and a backward
    // step starts at 0 and wraps to the last. The extra + n is needed because % keeps the sign:
    // with 4 targets, going back from 0 gives -1, then 3.
    std::ptrdiff_t i = cur ? cur - targets.data() : (by > 0 ? -1 : 0);
    i = ((i + by) % n + n) % n;
    m_focus = Ref<GameObject>(&targets[static_cast<size_t>(i)].control->gameObject());
}

void KeyNavigator::move(const std::vector<Target>& targets, Vec2 dir) {
    const Target* cur = findTarget(targets, m_focus.get());
    if (!cur) return;
    const Vec2 from = cur->screen.center();
    const Target* best = nullptr;
    float bestScore = 0;
    for (const auto& t : targets) {
        if (&t == cur) continue;
        const Vec2 d = t.screen.center() - from;
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1.f) continue; // not that way
        // `dir` is a unit step along one axis, so `along` and `across` are pixel distances. A
        // control 100 right and 60 down scores 100 + 2 * 60 = 220 and loses to one 200 straight to
        // the right.
        const float across = std::fabs(d.x * dir.y - d.y * dir.x);
        // Nearest along the way, with controls off to the side weighed as farther.
        const float score = along + 2.f * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    if (best) m_focus = Ref<GameObject>(&best->control->gameObject());
}

void KeyNavigator::press(Selectable& control) {
    GameObject& go = control.gameObject();
    // The control must have a RectTransform, which visibleTargets() checks for each target it
    // lists.
    const Vec2 at = go.getComponent<RectTransform>()->screenRect().center();
    if (UiSystem* ui = UiSystem::current()) ui->tap(go, at);
}

void KeyNavigator::update(Input& input, UiSystem& ui) {
    const bool directionsFree = !g_steerClaimed;
    // Cleared ahead of the early return below, so a claim covers one update() and no more.
    g_steerClaimed = false;
    for (const Pointer& p : input.pointers())
        if (p.pressedThisFrame) clearFocus(); // the player went back to the pointer

    const Intent in = readIntent(input, directionsFree);
    const bool anything = in.submit || in.back || in.tab != 0 || !(in.direction == Vec2{});
    // Listing the targets runs hit tests over the UI, so frames with no key and no visible focus
    // stop here.
    if (!anything && !m_shown) return;

    std::vector<Target> targets = visibleTargets(ui);
    // A focus on a control that went away (its panel closed) moves to the new panel.
    if (m_shown && !findTarget(targets, m_focus.get())) showFocus(targets);

    if (in.back) {
        if (const Target* t = backTarget(targets)) press(*t->control);
    } else if (in.submit) {
        // While the focus is hidden, submit presses the main control directly. Only when there is
        // none does the key bring up the focus instead.
        if (const Target* f = findTarget(targets, m_shown ? m_focus.get() : nullptr))
            press(*f->control);
        else if (const Target* t = mainTarget(targets))
            press(*t->control);
        else
            showFocus(targets);
    } else if (in.tab != 0 || !(in.direction == Vec2{})) {
        // With the focus hidden, the first Tab or direction only reveals it. A focused slider
        // takes left and right as value changes, which leaves Tab, up and down to move off it.
        const Target* cur = m_shown ? findTarget(targets, m_focus.get()) : nullptr;
        auto* slider = cur ? dynamic_cast<Slider*>(cur->control) : nullptr;
        if (!cur)
            showFocus(targets);
        else if (in.tab != 0)
            step(targets, in.tab);
        else if (slider && in.direction.y == 0)
            slider->setNormalizedValue(slider->normalizedValue() + in.direction.x * kSliderStep);
        else
            move(targets, in.direction);
    }

    // Looked up again because the branches above may have moved the focus.
    if (const Target* f = m_shown ? findTarget(targets, m_focus.get()) : nullptr) m_focusRect = f->screen;
}

void KeyNavigator::draw(DrawList& list) const {
    if (!m_shown || !m_focus.get() || !m_focus->activeInHierarchy()) return;
    const UiRect r = m_focusRect;
    constexpr float kWidth = 5.f, kGap = 3.f;
    const Color32 colour{255, 214, 64, 255};
    // The frame lies outside the control: with a gap of 3 and a width of 5, a 100 x 40 control at
    // (10, 10) gets a 116 x 56 frame at (2, 2).
    const float x0 = r.x - kGap - kWidth, y0 = r.y - kGap - kWidth;
    const float w = r.w + 2 * (kGap + kWidth), h = r.h + 2 * (kGap + kWidth);
    const Rect uv{0, 0, 1, 1};
    list.drawQuad(nullptr, Rect{x0, y0, w, kWidth}, uv, colour);
    list.drawQuad(nullptr, Rect{x0, y0 + h - kWidth, w, kWidth}, uv, colour);
    // The side bars start and end one bar width in, so they meet the top and bottom bars without
    // overlapping at the corners.
    list.drawQuad(nullptr, Rect{x0, y0 + kWidth, kWidth, h - 2 * kWidth}, uv, colour);
    list.drawQuad(nullptr, Rect{x0 + w - kWidth, y0 + kWidth, kWidth, h - 2 * kWidth}, uv, colour);
}

} // namespace engine
