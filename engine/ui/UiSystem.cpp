/*
 * Draws the UI and routes pointer input to handlers, using the same ordered walk of the root
 * canvases for both. collectEntries() visits parents before children, carrying layout, alpha and
 * clip; draw() reads the result forwards and raycast() backwards, so what is painted last is hit
 * first. dispatch() follows a pointer from press to release in a PointerState. Handlers may clear
 * those states, so dispatch() copies a state before calling out and finds it again by id
 * afterwards.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
UiSystem* g_current = nullptr;

/// The active pointer handlers on `go`, in component order.
std::vector<PointerHandler*> handlersOn(GameObject& go) {
    // Gathered into a separate list first, so a callback that adds a component does not disturb a
    // loop over go.components().
    std::vector<PointerHandler*> out;
    for (auto& c : go.components())
        if (auto* h = detail::componentAs<PointerHandler>(c.get());
            h && c->isActiveAndEnabled() && !c->isBeingDestroyed())
            out.push_back(h);
    return out;
}

// Climbs from `go` itself to the nearest object with a matching handler, so a hit on a button's
// caption resolves to the button. Returns nullptr for a null start or when no ancestor matches.
template <class Pred> GameObject* findUp(GameObject* go, Pred pred) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (PointerHandler* h : handlersOn(t->gameObject()))
            if (pred(*h)) return &t->gameObject();
    }
    return nullptr;
}

GameObject* pressTargetFrom(GameObject* hit) {
    return findUp(hit, [](PointerHandler& h) { return h.handlesPress(); });
}
GameObject* dragTargetFrom(GameObject* hit) {
    return findUp(hit, [](PointerHandler& h) { return h.handlesDrag(); });
}

template <class F> void sendPress(const Ref<GameObject>& target, F f) {
    if (GameObject* go = target.get())
        for (PointerHandler* h : handlersOn(*go))
            if (h->handlesPress()) f(*h);
}
template <class F> void sendDrag(const Ref<GameObject>& target, F f) {
    if (GameObject* go = target.get())
        for (PointerHandler* h : handlersOn(*go))
            if (h->handlesDrag()) f(*h);
}
} // namespace

struct UiSystem::Impl {
    struct PointerState {
        int id = 0;
        // Receives down, up and click; emptied when a drag on another object takes the pointer
        // over.
        Ref<GameObject> press;
        // Found separately from `press`, so it may be the same object, another one or none.
        Ref<GameObject> drag;
        bool dragging = false;
        bool clickEligible = false;
        // Position at the end of the previous dispatch, from which the next delta is taken.
        Vec2 last;
        PointerEventData data;
    };
    std::vector<PointerState> states;
    // Reused every frame so that drawing and dispatch allocate nothing once warmed up.
    std::vector<int> ids;
    std::vector<Canvas*> canvases;
    std::vector<Entry> entries;

    PointerState* find(int id) {
        for (auto& s : states)
            if (s.id == id) return &s;
        return nullptr;
    }
    void erase(int id) {
        std::erase_if(states, [id](const PointerState& s) { return s.id == id; });
    }
};

// Remembers the instance that was current, so that destroying this one makes the earlier one
// current again.
UiSystem::UiSystem() : m_impl(std::make_unique<Impl>()), m_previous(g_current) {
    g_current = this;
    if (RenderSystem* r = RenderSystem::current()) attachTo(*r);
}

UiSystem::~UiSystem() {
    detach();
    if (g_current == this) g_current = m_previous;
}

void UiSystem::attachTo(RenderSystem& render, int order) {
    // Removes passes from an earlier call, so attaching twice does not draw the UI twice.
    detach();
    m_render = &render;
    m_worldTextPassId = render.addOverlayPass(
        [](RenderBackend&, DrawList& list) {
            if (const Camera* cam = Camera::main()) drawAllWorldTexts(list, *cam);
        },
        order - 1);
    // The pass captures `this`, so it has to be removed before the object goes; the destructor
    // does so through detach().
    m_passId = render.addOverlayPass([this](RenderBackend&, DrawList& list) { draw(list); }, order);
}

void UiSystem::detach() {
    // A render system that went away first has taken its passes with it.
    if (m_render && RenderSystem::current() == m_render) {
        m_render->removeOverlayPass(m_passId);
        m_render->removeOverlayPass(m_worldTextPassId);
    }
    m_render = nullptr;
    m_passId = 0;
    m_worldTextPassId = 0;
}

UiSystem* UiSystem::current() {
    return g_current;
}

// Meant to run once per frame, since dispatch() acts on the pressed and released flags of the
// frame. Keys come second and see whatever the pointer handlers changed.
void UiSystem::pollInput() {
    dispatch(Input::instance());
    m_keys.update(Input::instance(), *this);
}

GameObject* UiSystem::pressTargetFrom(GameObject* hit) {
    return engine::pressTargetFrom(hit);
}

// Sends down, up and click straight to the target's own press handlers. There is no raycast and no
// climb to a parent, so a covered or masked target still receives them.
void UiSystem::tap(GameObject& target, Vec2 p) {
    PointerEventData data;
    data.position = data.pressPosition = p;
    if (auto* rt = target.getComponent<RectTransform>(); rt && rt->canvas())
        data.scaleFactor = rt->canvas()->scaleFactor();
    const Ref<GameObject> ref(&target);
    sendPress(ref, [&](PointerHandler& h) { h.onPointerDown(data); });
    sendPress(ref, [&](PointerHandler& h) { h.onPointerUp(data); });
    sendPress(ref, [&](PointerHandler& h) { h.onPointerClick(data); });
}

// Sends no up or end-drag events. A pointer still held down has no state afterwards and is ignored
// until its next press.
void UiSystem::resetPointers() {
    m_impl->states.clear();
    m_keys.clearFocus();
}

namespace {
/// Calls `f` with each enabled component of type T on `go`, in component order.
template <class T, class F> void forEachEnabled(GameObject& go, F&& f) {
    // Tests enabled() alone, because the callers have already skipped objects that are inactive in
    // the hierarchy.
    for (auto& c : go.components())
        if (auto* t = detail::componentAs<T>(c.get()); t && c->enabled() && !c->isBeingDestroyed()) f(*t);
}

void collectRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    if (!Engine::exists()) return;
    Engine::current().forEachLiveObject([&](GameObject& go) {
        if (!go.activeInHierarchy() || go.isDestroyRequested()) return;
        for (auto& c : go.components())
            if (auto* canvas = detail::componentAs<Canvas>(c.get());
                canvas && !c->isBeingDestroyed() && canvas->enabled() && canvas->isRootCanvas()) {
                out.push_back(canvas);
                break;
            }
    });
    // Stable by sorting order, in place: a screen has a handful of root canvases, and
    // std::stable_sort would take a fresh buffer from the heap every frame.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder > c->sortingOrder; --j) out[j] = out[j - 1];
        out[j] = c;
    }
}
} // namespace

std::vector<Canvas*> UiSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    collectRootCanvases(out);
    return out;
}

namespace {
UiRect intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet get size 0 rather than a negative one: spans 0..10 and 20..30
    // give 10 - 20, raised to 0.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

/// What the walk down a canvas carries: the parent's frame and the clip so far.
struct Walk {
    UiFrame frame;
    bool clipped = false;
    UiRect clip;
};

void addGraphics(GameObject& go, const Walk& w, std::vector<UiSystem::Entry>& out) {
    forEachEnabled<Graphic>(go, [&](Graphic& g) {
        if (g.rectTransform()) out.push_back({&g, w.frame, w.frame.screenRect(), w.clipped, w.clip});
    });
}

void applyGroups(GameObject& go, Walk& w) {
    forEachEnabled<CanvasGroup>(go, [&](CanvasGroup& g) { w.frame.alpha *= clampf(g.alpha, 0.f, 1.f); });
}

// `w` is passed by value, so what an object changes reaches its descendants but not its siblings.
// An inactive object ends the walk for its whole subtree.
void gather(Transform& t, Walk w, std::vector<UiSystem::Entry>& out) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    auto* rt = go.getComponent<RectTransform>();
    // Without a RectTransform the parent's frame passes through to the children unchanged.
    if (rt) {
        const RectTransform::Layout l = rt->layoutIn(w.frame.map, w.frame.size);
        w.frame.map = l.map;
        w.frame.size = l.local.size();
    }
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25.
    applyGroups(go, w);
    // Set before addGraphics(), so the mask clips the object's own graphics as well as its
    // children. A nested mask can only narrow the clip.
    if (auto* m = go.getComponent<RectMask2D>(); m && m->enabled() && rt) {
        const UiRect r = w.frame.screenRect();
        w.clip = w.clipped ? intersect(w.clip, r) : r;
        w.clipped = true;
    }
    // Added before the children, which therefore draw on top of their parent.
    addGraphics(go, w, out);
    for (Transform* child : t.children())
        gather(*child, w, out);
}

void collectEntries(const std::vector<Canvas*>& canvases, std::vector<UiSystem::Entry>& out) {
    out.clear();
    for (Canvas* c : canvases) {
        // The canvas is the whole screen in canvas units; its children start from there.
        Walk w;
        w.frame.size = c->canvasSize();
        w.frame.scaleFactor = c->scaleFactor();
        // The canvas object does not go through gather(), so its own RectTransform and mask play
        // no part here. Canvases further down are walked like ordinary objects.
        GameObject& go = c->gameObject();
        applyGroups(go, w);
        addGraphics(go, w, out);
        for (Transform* child : c->transform().children())
            gather(*child, w, out);
    }
}
} // namespace

std::vector<UiSystem::Entry> UiSystem::entriesInDrawOrder() {
    std::vector<Canvas*> canvases;
    collectRootCanvases(canvases);
    std::vector<Entry> out;
    collectEntries(canvases, out);
    return out;
}

std::vector<Graphic*> UiSystem::graphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (const Entry& e : entriesInDrawOrder())
        out.push_back(e.graphic);
    return out;
}

Graphic* UiSystem::raycast(Vec2 p) {
    const std::vector<Entry> all = entriesInDrawOrder();
    // Walks from the topmost graphic down. A graphic that fails a test lets the search go on to
    // those beneath it; the graphic's own raycast() comes last, after the rectangle, clip and
    // group tests.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->screen.contains(p) || (it->clipped && !it->clip.contains(p))) continue;
        if (!CanvasGroup::blocksRaycastsFor(g->gameObject())) continue;
        if (g->raycast(p)) return g;
    }
    return nullptr;
}

// Looks only at the topmost hit: a raycast target with no press handler above it hides a button
// underneath, and the result is nullptr.
GameObject* UiSystem::pressTargetAt(Vec2 p) {
    Graphic* hit = raycast(p);
    return hit ? engine::pressTargetFrom(&hit->gameObject()) : nullptr;
}

void UiSystem::draw(DrawList& list) const {
    collectRootCanvases(m_impl->canvases);
    collectEntries(m_impl->canvases, m_impl->entries);
    bool clipOn = false;
    UiRect current;
    for (const Entry& e : m_impl->entries) {
        // The clip is set only when it differs from the previous entry's, so neighbours under one
        // mask share a single call.
        if (e.clipped != clipOn || (e.clipped && !(e.clip == current))) {
            if (e.clipped)
                list.setClipRect(
                    IntRect{static_cast<int>(std::floor(e.clip.x)), static_cast<int>(std::floor(e.clip.y)),
                            static_cast<int>(std::ceil(e.clip.w)), static_cast<int>(std::ceil(e.clip.h))});
            else
                list.setClipRect(std::nullopt);
            clipOn = e.clipped;
            current = e.clip;
        }
        e.graphic->draw(list, e.frame);
    }
    // Lifts the last mask so that it does not cut what m_keys draws next.
    if (clipOn) list.setClipRect(std::nullopt);
    m_keys.draw(list);
}

void UiSystem::dispatch(Input& input) {
    // Handlers may change the pointer list (a scene reset); walk a snapshot of ids.
    std::vector<int>& ids = m_impl->ids;
    ids.clear();
    for (const Pointer& p : input.pointers())
        ids.push_back(p.id);
    // Pointers that vanished without a release (focus lost): end what they were doing.
    auto& states = m_impl->states;
    // Erasing moves the next state into slot i, so i advances only when nothing is removed. The
    // size is read again each round because a handler may clear the list.
    for (size_t i = 0; i < states.size();) {
        if (std::find(ids.begin(), ids.end(), states[i].id) != ids.end()) {
            ++i;
            continue;
        }
        // Copied and erased before the calls, so the handlers find the pointer already gone. No
        // click is sent.
        const Impl::PointerState s = states[i];
        states.erase(states.begin() + static_cast<std::ptrdiff_t>(i));
        if (s.dragging) sendDrag(s.drag, [&](PointerHandler& h) { h.onEndDrag(s.data); });
        sendPress(s.press, [&](PointerHandler& h) { h.onPointerUp(s.data); });
    }

    for (int id : ids) {
        Pointer* p = input.pointerMutable(id);
        if (!p) continue;
        if (p->pressedThisFrame) {
            // Drops any state left from an earlier press with the same id, so an id has one state
            // at most.
            m_impl->erase(id);
            Graphic* hit = raycast(p->pressPosition);
            // With no state made, the rest of this gesture is ignored here, even if the pointer
            // later slides over a button.
            if (!hit) continue; // the game's pointer
            // Set for any hit, including a graphic with no handlers.
            p->consumedByUi = true;
            Impl::PointerState s;
            s.id = id;
            GameObject* hitGo = &hit->gameObject();
            s.press = pressTargetFrom(hitGo);
            s.drag = dragTargetFrom(hitGo);
            s.clickEligible = static_cast<bool>(s.press);
            s.last = p->pressPosition;
            s.data.pointerId = id;
            s.data.position = p->pressPosition;
            s.data.pressPosition = p->pressPosition;
            RectTransform* rt = hit->rectTransform();
            Canvas* canvas = rt ? rt->canvas() : nullptr;
            s.data.scaleFactor = canvas ? canvas->scaleFactor() : 1.f;
            // Stored before onPointerDown, so a handler that resets the pointers removes this one
            // too.
            m_impl->states.push_back(s);
            sendPress(s.press, [&](PointerHandler& h) { h.onPointerDown(s.data); });
            Impl::PointerState* st = m_impl->find(id);
            if (st && st->drag) {
                bool immediate = false;
                sendDrag(st->drag, [&](PointerHandler& h) { immediate = immediate || h.dragsImmediately(); });
                // Such a drag begins on the press itself, without waiting for the threshold.
                if (immediate) {
                    st->dragging = true;
                    Impl::PointerState copy = *st;
                    sendDrag(copy.drag, [&](PointerHandler& h) { h.onBeginDrag(copy.data); });
                }
            }
        }
        // Both lookups are repeated because the press handlers may have removed either one.
        Impl::PointerState* st = m_impl->find(id);
        p = input.pointerMutable(id);
        if (!st || !p) continue;

        const Vec2 pos = p->position;
        st->data.position = pos;
        st->data.delta = pos - st->last;
        // Measured from the press point, not per frame, so a slow drag still crosses the
        // threshold.
        if (st->drag && !st->dragging && (pos - st->data.pressPosition).length() > kDragThreshold) {
            st->dragging = true;
            // A handler can change `states` and leave `st` dangling, so the calls use a copy.
            Impl::PointerState copy = *st;
            // The drag starts from the press point; the move so far is its first step.
            copy.data.delta = {};
            copy.data.position = copy.data.pressPosition;
            sendDrag(copy.drag, [&](PointerHandler& h) { h.onBeginDrag(copy.data); });
            st = m_impl->find(id);
            if (!st) continue;
            // With a press at x = 100, a last position of 104 and the threshold crossed at 112,
            // the first onDrag gets a delta of 12, not 8, and no movement is lost.
            st->data.delta = pos - st->data.pressPosition;
            // When one object handles both, it keeps the press and can still be clicked on
            // release.
            if (st->press.get() != st->drag.get()) {
                // A drag of a scroll view takes the pointer from the button it started on.
                Impl::PointerState c2 = *st;
                sendPress(c2.press, [&](PointerHandler& h) { h.onPointerUp(c2.data); });
                if ((st = m_impl->find(id))) {
                    st->press.reset();
                    st->clickEligible = false;
                }
            }
            if (!st) continue;
        }
        // A pointer held still during a drag sends no onDrag.
        if (st->dragging && !(st->data.delta == Vec2{})) {
            Impl::PointerState copy = *st;
            sendDrag(copy.drag, [&](PointerHandler& h) { h.onDrag(copy.data); });
            st = m_impl->find(id);
            if (!st) continue;
        }
        st->last = pos;

        p = input.pointerMutable(id);
        if (p && p->releasedThisFrame) {
            Impl::PointerState s = *st;
            // Erased before the final calls, which run in the order end-drag, up, click.
            m_impl->erase(id);
            if (s.dragging) sendDrag(s.drag, [&](PointerHandler& h) { h.onEndDrag(s.data); });
            sendPress(s.press, [&](PointerHandler& h) { h.onPointerUp(s.data); });
            if (s.clickEligible && s.press) {
                // Casts again at the release point: sliding off the button cancels the click,
                // while moving from its icon to its caption still resolves to the same target.
                Graphic* under = raycast(pos);
                if (under && pressTargetFrom(&under->gameObject()) == s.press.get())
                    sendPress(s.press, [&](PointerHandler& h) { h.onPointerClick(s.data); });
            }
        }
    }
}

} // namespace engine
