/*
 * Shows house adverts as a full-screen panel or a bottom banner, both built on one canvas in the
 * persistent scene. A full-screen request passes the pacing (interstitials only), the fill draw
 * and the choice of creative, then fills m_shown, which holds the advert on screen with its
 * requester, callback and start time. From then on frame() has to be called regularly, as it
 * advances the reward and the close button. An advert ends through finish(), which clears m_shown,
 * unblocks the game's input and answers the requester if it is still alive.
 */
#include "engine/services/HouseAdService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/services/AdServiceDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clampSetting(float v, float lo, float hi, float fallback, const char* name, bool log) {
    float out = v;
    if (!std::isfinite(v))
        out = fallback;
    else
        out = std::clamp(v, lo, hi);
    if (out != v && log)
        log::warn("House adverts: {} {} is out of range {}..{}: using {}", name, v, lo, hi, out);
    return out;
}

Color withAlpha(Color c, float a) {
    c.a = a;
    return c;
}
Color mix(Color a, Color b, float t) {
    return {lerpf(a.r, b.r, t), lerpf(a.g, b.g, t), lerpf(a.b, b.b, t), lerpf(a.a, b.a, t)};
}

// ---- building the canvas ----
GameObject& child(GameObject& parent, const char* name) {
    return parent.scene()->createObject(name, &parent.transform());
}
// Both anchors sit on one point, so `size` is the full size and `pos` the pivot's offset from that
// point. Strips that stretch with their parent set their anchors by hand instead.
RectTransform& rect(GameObject& go, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f},
                    Vec2 pivot = {0.5f, 0.5f}) {
    auto& rt = go.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}
Image& image(GameObject& go, SpriteShape shape, Color color, float radius = 0, bool catches = false) {
    auto& im = go.addComponent<Image>();
    im.shape = shape;
    im.color = color;
    im.cornerRadius = radius;
    im.raycastTarget = catches;
    return im;
}
Text& text(GameObject& go, int size, TextAnchor align, Color color, TextEffect effect = TextEffect::None) {
    auto& t = go.addComponent<Text>();
    t.fontSize = size;
    t.alignment = align;
    t.color = color;
    t.raycastTarget = false;
    t.effect = effect;
    t.effectColor = {0, 0, 0, 0.55f};
    t.effectDistance = {2, -3};
    return t;
}
// Gives null for a path that does not exist, and the setters below then do nothing. A renamed
// object in build() therefore fails silently: its text, colour or visibility just stops changing.
GameObject* find(GameObject& root, std::string_view path) {
    Transform* t = root.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}
template <class T> T* findComp(GameObject& root, std::string_view path) {
    GameObject* go = find(root, path);
    return go ? go->getComponent<T>() : nullptr;
}
void setActive(GameObject& root, std::string_view path, bool on) {
    if (GameObject* go = find(root, path); go && go->activeSelf() != on) go->setActive(on);
}
// Assigns only on a difference, so the refresh run each frame leaves unchanged text alone.
void setText(GameObject& root, std::string_view path, const std::string& s) {
    if (Text* t = findComp<Text>(root, path); t && t->text != s) t->text = s;
}

constexpr Vec2 kPanelSize{1320, 700};

} // namespace

HouseAdSettings HouseAdSettings::clamped(bool log) const {
    HouseAdSettings s;
    s.fill = clampSetting(fill, 0.f, 1.f, HouseAdSettings{}.fill, "fill", log);
    s.closeButtonDelay = clampSetting(closeButtonDelay, 0.f, 60.f, 2.f, "closeButtonDelay", log);
    s.rewardedSeconds = clampSetting(rewardedSeconds, 0.f, 600.f, 5.f, "rewardedSeconds", log);
    s.rewardedLinger = clampSetting(rewardedLinger, 0.f, 60.f, 1.5f, "rewardedLinger", log);
    s.interstitialGap = clampSetting(interstitialGap, 0.f, 3600.f, 180.f, "interstitialGap", log);
    // The count goes through the float helper; whole numbers from 0 to 100 are exact in a float,
    // so the cast back loses nothing.
    s.roundsBetween = static_cast<int>(
        clampSetting(static_cast<float>(roundsBetween), 0.f, 100.f, 1.f, "roundsBetween", log));
    return s;
}

HouseAdService::HouseAdService(std::function<HouseAdContent()> load) : m_load(std::move(load)) {}

HouseAdService::HouseAdService(HouseAdContent content) : m_content(std::move(content)), m_loaded(true) {
    m_content.settings = m_content.settings.clamped();
    m_pacing.setSettings({m_content.settings.interstitialGap, m_content.settings.roundsBetween});
}

HouseAdService::~HouseAdService() {
    // Only while an engine runs: at process exit the object table may already be gone.
    if (!Engine::exists()) return;
    if (m_shown.active) Input::instance().setGameBlocked(false);
    // The buttons' listeners capture `this`, so the canvas must not outlive the service.
    if (GameObject* root = m_canvas.get()) Engine::current().destroyNow(*root);
}

void HouseAdService::ensureLoaded() {
    if (m_loaded) return;
    // Set before the loader runs, so a loader that reaches this service again does not start a
    // second load.
    m_loaded = true;
    if (m_load) m_content = m_load();
    m_content.settings = m_content.settings.clamped();
    m_pacing.setSettings({m_content.settings.interstitialGap, m_content.settings.roundsBetween});
    if (m_content.creatives.empty()) {
        // Without content the adverts still say something rather than show an empty card.
        HouseAdCreative c;
        c.headline = "PLAY MORE";
        c.body = "New levels, new fighters, new ways to fall apart.";
        m_content.creatives.push_back(c);
    }
}

const HouseAdSettings& HouseAdService::settings() {
    ensureLoaded();
    return m_content.settings;
}

const std::vector<HouseAdCreative>& HouseAdService::creatives() {
    ensureLoaded();
    return m_content.creatives;
}

// After this, fill draws come from the service's own generator and no longer advance the engine's.
void HouseAdService::seedFill(uint32_t seed) {
    m_fillRng.seed(seed);
    m_seeded = true;
}

void HouseAdService::initialize() {
    if (m_initialized) return;
    m_initialized = true;
    // The adverts themselves are read on first use, once the content folder is known.
    log::info("House adverts initialised");
}

// Decides whether an advert is available. A fill of 0 or 1 is settled without a draw, so the
// generator advances only for fractions in between. With a fill of 0.25, a draw of 0.2 is ready
// and one of 0.25 is not. Calling this twice for one request would use two draws and change what
// later random reads get.
bool HouseAdService::readyNow() {
    ensureLoaded();
    if (m_shown.active || !Engine::exists()) return false;
    const float fill = m_content.settings.fill;
    if (fill >= 1.f) return true;
    if (fill <= 0.f) return false;
    // The engine's generator unless a test seeded the fill: a run's --seed replays its adverts too.
    const float draw =
        m_seeded ? std::uniform_real_distribution<float>(0.f, 1.f)(m_fillRng) : Random::value();
    return draw < fill;
}

// A creative names at most one needed feature; an empty name fits any screen.
bool HouseAdService::fits(const HouseAdCreative& ad) const {
    return ad.needs.empty() || std::find(m_missing.begin(), m_missing.end(), ad.needs) == m_missing.end();
}

// Picks the creative and moves the turn past it, so call it only when the advert will be shown.
// With three creatives and the turn at 2, the order tried is 2, 0, 1; if 2 does not fit and 0
// does, 0 is returned and the turn becomes 1. An empty list, or one where nothing fits, gives -1
// and leaves the turn alone. Banners and full-screen adverts share the same turn.
int HouseAdService::nextCreative() {
    // The adverts take turns; one that shows what this screen lacks is passed over.
    const int n = static_cast<int>(m_content.creatives.size());
    for (int i = 0; i < n; ++i) {
        const int c = (m_nextCreative + i) % n;
        if (!fits(m_content.creatives[static_cast<size_t>(c)])) continue;
        m_nextCreative = (c + 1) % n;
        return c;
    }
    return -1;
}

std::string HouseAdService::showing() const {
    if (!m_shown.active) return {};
    return m_shown.kind == AdKind::Rewarded ? "rewarded" : "interstitial";
}

bool HouseAdService::showInterstitial(const Component* requester, OnClosed onClosed) {
    ensureLoaded();
    // The pace is asked first, so that a held-back request draws no fill.
    if (const std::string why = m_pacing.refusal(); !why.empty()) {
        log::info("House adverts: no interstitial ready ({})", why);
        return false;
    }
    // The fill is settled before a creative is picked, so an unfilled request does not cost a
    // creative its turn.
    const int creative = readyNow() ? nextCreative() : -1;
    if (creative < 0) {
        log::info("House adverts: no interstitial ready");
        return false;
    }
    // Reported only once a creative is certain, so a refused request does not count against the
    // pace.
    m_pacing.shown();
    // The start is a real-time reading; frame(), refreshPanel() and close() subtract it from the
    // same clock, so the game's time scale does not stretch the advert.
    m_shown = Shown{true, AdKind::Interstitial,       AdRequester(requester), std::move(onClosed),
                    {},   Time::realtimeSinceStartup, creative,               false};
    showPanel();
    return true;
}

// The player asks for this one, so it neither consults the pacing nor reports to it. readyNow()
// loads the content, which is why there is no ensureLoaded() here.
bool HouseAdService::showRewarded(const Component* requester, OnResult onResult) {
    const int creative = readyNow() ? nextCreative() : -1;
    if (creative < 0) {
        log::info("House adverts: no rewarded video ready");
        return false;
    }
    m_shown = Shown{true,
                    AdKind::Rewarded,
                    AdRequester(requester),
                    {},
                    std::move(onResult),
                    Time::realtimeSinceStartup,
                    creative,
                    false};
    showPanel();
    return true;
}

void HouseAdService::showBanner() {
    ensureLoaded();
    if (!Engine::exists()) return;
    // A banner makes no fill draw. Asking again while one is up moves on to the next fitting
    // creative.
    const int creative = nextCreative();
    if (creative < 0) {
        // Nothing fits this screen: no banner rather than one for what is not here.
        hideBanner();
        return;
    }
    m_banner = true;
    m_bannerCreative = creative;
    // Remembers the scene-load count, so that frame() can tell when the asking scene has been
    // replaced.
    m_bannerScene = Engine::current().sceneLoads();
    refreshBanner();
}

void HouseAdService::hideBanner() {
    m_banner = false;
    refreshBanner();
}

// Builds the canvas on first need. m_canvas is a handle that reads as null once the object is
// destroyed, so a canvas lost with its engine is built afresh on the next request. The persistent
// scene keeps it across scene loads.
GameObject* HouseAdService::canvas() {
    if (GameObject* go = m_canvas.get()) return go;
    if (!Engine::exists()) return nullptr;
    GameObject& root = Engine::current().persistentScene().createObject(kCanvasName);
    build(root);
    m_canvas = &root;
    return &root;
}

// Creates the objects for both advert forms once; showPanel() and refreshBanner() later fill in
// colours, texts and pictures. The object names form the paths those methods look up, so a name
// must change in both places. Siblings made later lie over earlier ones, which puts the banner
// under the blocker and the blocker under the panel.
void HouseAdService::build(GameObject& root) {
    auto& rt = root.addComponent<RectTransform>();
    (void)rt;
    auto& cv = root.addComponent<Canvas>();
    // The whole 1920x1080 layout stays on screen at any shape (a portrait phone included).
    cv.referenceResolution = {1920, 1080};
    cv.screenMatchMode = CanvasScreenMatch::Expand;
    cv.sortingOrder = kSortingOrder;
    // The driver calls adService().frame(), which the countdowns, the reward and the banner's
    // removal depend on.
    root.addComponent<AdServiceDriver>();

    // The banner: a full-width strip along the bottom edge, under the full-screen adverts.
    GameObject& banner = child(root, "Banner");
    {
        auto& b = banner.addComponent<RectTransform>();
        b.anchorMin = {0, 0};
        b.anchorMax = {1, 0};
        b.pivot = {0.5f, 0};
        b.sizeDelta = {0, 136};
        b.anchoredPosition = {0, 0};
    }
    // Catches pointers, so a tap on the strip does not reach what lies beneath it.
    image(banner, SpriteShape::Box, {0.1f, 0.15f, 0.2f, 0.97f}, 0, true);
    GameObject& stripe = child(banner, "Stripe");
    {
        auto& s = stripe.addComponent<RectTransform>();
        s.anchorMin = {0, 1};
        s.anchorMax = {1, 1};
        s.pivot = {0.5f, 1};
        s.sizeDelta = {0, 6};
    }
    image(stripe, SpriteShape::Box, Color::white());
    GameObject& bpicBack = child(banner, "Stage");
    rect(bpicBack, {90, -3}, {120, 116}, {0, 0.5f});
    image(bpicBack, SpriteShape::RoundedBox, {0.85f, 0.88f, 0.92f, 1}, 18);
    GameObject& bpic = child(bpicBack, "Picture");
    bpic.addComponent<RectTransform>().stretchToParent();
    bpic.addComponent<ShapePicture>().raycastTarget = false;
    GameObject& bbadge = child(banner, "Badge");
    // Laid out from the left edge: the picture covers 30 to 150, the badge 190 to 252, and the
    // headline starts at 268.
    rect(bbadge, {190, 30}, {62, 34}, {0, 0.5f}, {0, 0.5f});
    image(bbadge, SpriteShape::RoundedBox, Color::white(), 10);
    GameObject& bbadgeText = child(bbadge, "Label");
    bbadgeText.addComponent<RectTransform>().stretchToParent();
    text(bbadgeText, 22, TextAnchor::MiddleCenter, {0.08f, 0.1f, 0.14f, 1}).text = "AD";
    GameObject& bhead = child(banner, "Headline");
    rect(bhead, {268, 28}, {1000, 56}, {0, 0.5f}, {0, 0.5f});
    text(bhead, 42, TextAnchor::MiddleLeft, Color::white(), TextEffect::Shadow);
    GameObject& bbody = child(banner, "Body");
    // Ends at 190 + 1330 = 1520. At the 1920 reference width the action box starts at 1920 - 40 -
    // 300 = 1580, which leaves 60 between them; a longer body or a wider box has to fit in that.
    rect(bbody, {190, -28}, {1330, 44}, {0, 0.5f}, {0, 0.5f});
    text(bbody, 25, TextAnchor::MiddleLeft, {0.86f, 0.9f, 0.94f, 1}).wrap = false;
    GameObject& baction = child(banner, "Action");
    rect(baction, {-40, -3}, {300, 86}, {1, 0.5f}, {1, 0.5f});
    image(baction, SpriteShape::RoundedBox, Color::white(), 43, true);
    GameObject& bactionText = child(baction, "Label");
    bactionText.addComponent<RectTransform>().stretchToParent();
    text(bactionText, 36, TextAnchor::MiddleCenter, {0.08f, 0.1f, 0.14f, 1});
    banner.setActive(false);

    // The dimmed screen under a full-screen advert takes every pointer.
    GameObject& blocker = child(root, "Blocker");
    blocker.addComponent<RectTransform>().stretchToParent();
    image(blocker, SpriteShape::Box, {0.02f, 0.03f, 0.05f, 0.86f}, 0, true);
    blocker.setActive(false);

    GameObject& panel = child(root, "Panel");
    rect(panel, {0, 10}, kPanelSize);
    image(panel, SpriteShape::RoundedBox, {0.1f, 0.15f, 0.2f, 1}, 44, true);
    {
        GameObject& frameLine = child(panel, "Rim");
        // 14 larger in each direction, so the rim shows 7 units beyond each edge of the panel.
        rect(frameLine, {0, 0}, kPanelSize + Vec2{14, 14});
        image(frameLine, SpriteShape::RoundedBox, {1, 1, 1, 0.1f}, 50);
        // First among the panel's children, so the contents lie over it.
        frameLine.transform().setSiblingIndex(0);
    }
    GameObject& stage = child(panel, "Stage");
    rect(stage, {-380, -20}, {520, 560});
    image(stage, SpriteShape::RoundedBox, {0, 0, 0, 0.22f}, 36);
    GameObject& glow = child(stage, "Glow");
    rect(glow, {0, 10}, {440, 440});
    image(glow, SpriteShape::Circle, {1, 1, 1, 0.14f});
    GameObject& pic = child(stage, "Picture");
    rect(pic, {0, 0}, {500, 540});
    pic.addComponent<ShapePicture>().raycastTarget = false;

    GameObject& badge = child(panel, "Badge");
    // The panel's centre is the origin, so the badge's centre is at (-660 + 72, 350 - 48) = (-588,
    // 302), close to the top left corner.
    rect(badge, {-kPanelSize.x / 2 + 72, kPanelSize.y / 2 - 48}, {100, 50});
    image(badge, SpriteShape::RoundedBox, {1, 1, 1, 1}, 14);
    GameObject& badgeText = child(badge, "Label");
    badgeText.addComponent<RectTransform>().stretchToParent();
    text(badgeText, 30, TextAnchor::MiddleCenter, {0.08f, 0.1f, 0.14f, 1}).text = "AD";

    // The right-hand column, top to bottom: kicker, headline, body. The headline's box holds two
    // lines of its size, so a headline that wraps stays between the kicker and the body.
    GameObject& kicker = child(panel, "Kicker");
    // Heights are measured from the panel's centre: the kicker covers 232 to 276, the headline 82
    // to 226, the body -112 to 72 and the action -256 to -136. The gaps are 6, 10 and 24 units, so
    // making one box taller means moving its neighbours.
    rect(kicker, {290, 254}, {660, 44});
    text(kicker, 30, TextAnchor::MiddleLeft, {1, 1, 1, 0.6f}).text = "RAGFIGHT";
    GameObject& headline = child(panel, "Headline");
    rect(headline, {290, 154}, {660, 144});
    text(headline, 56, TextAnchor::MiddleLeft, Color::white(), TextEffect::Shadow);
    GameObject& body = child(panel, "Body");
    rect(body, {290, -20}, {660, 184});
    text(body, 36, TextAnchor::UpperLeft, {0.86f, 0.9f, 0.94f, 1});

    GameObject& action = child(panel, "Action");
    // 200 - 240 and the headline's 290 - 330 both give a left edge of -40.
    rect(action, {200, -196}, {480, 120}); // left edge under the headline's
    image(action, SpriteShape::RoundedBox, {1, 1, 1, 1}, 60, true);
    action.addComponent<Button>().onClick.addListener([this] { this->action(); });
    GameObject& actionText = child(action, "Label");
    actionText.addComponent<RectTransform>().stretchToParent();
    text(actionText, 46, TextAnchor::MiddleCenter, {0.08f, 0.1f, 0.14f, 1});

    GameObject& progress = child(panel, "Progress");
    // Takes the same band as the action button, -256 to -136; showPanel() turns on one or the
    // other according to the kind of advert.
    rect(progress, {290, -196}, {660, 120});
    {
        GameObject& countdown = child(progress, "Countdown");
        rect(countdown, {0, 34}, {660, 52});
        text(countdown, 40, TextAnchor::MiddleLeft, Color::white(), TextEffect::Shadow);
        GameObject& track = child(progress, "Track");
        rect(track, {0, -28}, {660, 30});
        image(track, SpriteShape::RoundedBox, {0, 0, 0, 0.35f}, 15);
        GameObject& fill = child(track, "Fill");
        fill.addComponent<RectTransform>().stretchToParent();
        Image& f = image(fill, SpriteShape::RoundedBox, {1, 1, 1, 1}, 15);
        f.type = ImageType::Filled;
        f.fillMethod = FillMethod::Horizontal;
        // Empty at first; refreshPanel() sets it to the share of the video that has run, from 0 to
        // 1.
        f.fillAmount = 0;
    }
    progress.setActive(false);

    // Works out as (606, 296). The countdown circle and the close button share this spot, and
    // refreshPanel() keeps just one of them active.
    const Vec2 corner{kPanelSize.x / 2 - 54, kPanelSize.y / 2 - 54};
    GameObject& wait = child(panel, "CloseTimer");
    rect(wait, corner, {76, 76});
    image(wait, SpriteShape::Circle, {0, 0, 0, 0.35f});
    GameObject& waitText = child(wait, "Label");
    waitText.addComponent<RectTransform>().stretchToParent();
    text(waitText, 34, TextAnchor::MiddleCenter, {1, 1, 1, 0.8f});

    GameObject& close = child(panel, "Close");
    rect(close, corner, {84, 84});
    image(close, SpriteShape::Circle, {0.95f, 0.96f, 0.98f, 1}, 0, true);
    close.addComponent<Button>().onClick.addListener([this] { this->close(); });
    GameObject& closeText = child(close, "Label");
    closeText.addComponent<RectTransform>().stretchToParent();
    text(closeText, 44, TextAnchor::MiddleCenter, {0.1f, 0.12f, 0.16f, 1}).text = "X";
    // Hidden until refreshPanel() finds the delay over, so it does not appear early.
    close.setActive(false);
    panel.setActive(false);
}

// Dresses the shared panel for the advert in m_shown, which must be filled in before the call.
// Things that stay fixed while the advert is up are set here; those that change with time are left
// to refreshPanel(), called last so that the first picture already has the right countdown and
// close button.
void HouseAdService::showPanel() {
    GameObject* root = canvas();
    if (!root) return;
    // The index is valid because both callers turn away a negative result from nextCreative()
    // first.
    const HouseAdCreative& ad = m_content.creatives[static_cast<size_t>(m_shown.creative)];
    if (Image* im = findComp<Image>(*root, "Panel")) im->color = ad.background;
    if (Image* im = findComp<Image>(*root, "Panel/Badge")) im->color = ad.accent;
    if (Image* im = findComp<Image>(*root, "Panel/Stage/Glow")) im->color = withAlpha(ad.accent, 0.35f);
    if (Image* im = findComp<Image>(*root, "Panel/Action")) im->color = ad.accent;
    if (Image* im = findComp<Image>(*root, "Panel/Progress/Track/Fill")) im->color = ad.accent;
    // A light stage, so that the game's dark fighters stand out as they do in the arena.
    if (Image* im = findComp<Image>(*root, "Panel/Stage"))
        im->color = mix(ad.background, Color::white(), 0.82f);
    if (auto* pic = findComp<ShapePicture>(*root, "Panel/Stage/Picture")) pic->shapes = ad.picture;
    setText(*root, "Panel/Headline", ad.headline);
    setText(*root, "Panel/Body", ad.body);
    setText(*root, "Panel/Action/Label", ad.button);
    const bool rewarded = m_shown.kind == AdKind::Rewarded;
    setText(*root, "Panel/Kicker", rewarded ? "WATCH TO EARN YOUR REWARD" : "RAGFIGHT");
    setActive(*root, "Panel/Action", !rewarded);
    setActive(*root, "Panel/Progress", rewarded);
    setActive(*root, "Blocker", true);
    setActive(*root, "Panel", true);
    // Keeps the game from reacting to input under the advert; finish() lifts the block again.
    Input::instance().setGameBlocked(true);
    refreshPanel();
}

void HouseAdService::refreshPanel() {
    // Reads the handle rather than canvas(), so a refresh does not build a canvas merely to hide
    // its panel.
    GameObject* root = m_canvas.get();
    if (!root) return;
    if (!m_shown.active) {
        setActive(*root, "Panel", false);
        setActive(*root, "Blocker", false);
        return;
    }
    const HouseAdSettings& s = m_content.settings;
    const double elapsed = Time::realtimeSinceStartup - m_shown.start;
    // The small tolerance absorbs rounding in the subtraction of clock readings. A watched video
    // can be closed even when closeButtonDelay is longer than the video itself.
    const bool closable = elapsed >= s.closeButtonDelay - 1e-9 || m_shown.watched;
    setActive(*root, "Panel/Close", closable);
    setActive(*root, "Panel/CloseTimer", !closable);
    // Whole seconds, rounded up: with a delay of 2, the label reads 2 at 0.4 s and 1 at 1.2 s.
    // Taking off the tolerance keeps a sliver of rounding from showing one second too many, and
    // the floor of 1 avoids a zero.
    if (!closable)
        setText(
            *root, "Panel/CloseTimer/Label",
            std::to_string(std::max(1, static_cast<int>(std::ceil(s.closeButtonDelay - elapsed - 1e-9)))));
    if (m_shown.kind != AdKind::Rewarded) return;
    // rewardedSeconds may be 0, and the floor keeps the division below defined.
    const double run = std::max(1e-6, static_cast<double>(s.rewardedSeconds));
    const float progress = static_cast<float>(std::clamp(elapsed / run, 0.0, 1.0));
    if (Image* fill = findComp<Image>(*root, "Panel/Progress/Track/Fill")) fill->fillAmount = progress;
    if (m_shown.watched) {
        setText(*root, "Panel/Progress/Countdown", "REWARD EARNED!");
    } else {
        // Rounded like the close countdown: of 5 seconds, 4.3 elapsed leaves 0.7, shown as 1.
        const int left = std::max(1, static_cast<int>(std::ceil(s.rewardedSeconds - elapsed - 1e-9)));
        setText(*root, "Panel/Progress/Countdown", "REWARD IN " + std::to_string(left) + " S");
    }
}

void HouseAdService::refreshBanner() {
    // Only a wanted banner may build the canvas; hiding one that was never shown finds no root and
    // returns.
    GameObject* root = m_banner ? canvas() : m_canvas.get();
    if (!root) return;
    if (m_banner && !m_content.creatives.empty()) {
        const HouseAdCreative& ad = m_content.creatives[static_cast<size_t>(m_bannerCreative)];
        if (Image* im = findComp<Image>(*root, "Banner")) im->color = withAlpha(ad.background, 0.97f);
        if (Image* im = findComp<Image>(*root, "Banner/Stripe")) im->color = ad.accent;
        if (Image* im = findComp<Image>(*root, "Banner/Badge")) im->color = ad.accent;
        if (Image* im = findComp<Image>(*root, "Banner/Action")) im->color = ad.accent;
        if (auto* pic = findComp<ShapePicture>(*root, "Banner/Stage/Picture")) pic->shapes = ad.picture;
        setText(*root, "Banner/Headline", ad.headline);
        setText(*root, "Banner/Body", ad.body);
        setText(*root, "Banner/Action/Label", ad.button);
    }
    // Runs last, so the strip appears with its new content already in place.
    setActive(*root, "Banner", m_banner);
}

// The per-frame step. Input and the banner are handled first because they matter with or without a
// full-screen advert; the early returns then leave only a live panel for the timing at the end.
void HouseAdService::frame() {
    // Re-stated every frame: a focus loss resets the input state.
    Input::instance().setGameBlocked(m_shown.active);
    // A banner asked for by one screen does not stay on the next scene's (the title screen after a
    // match, a fight after its pause panel): that scene asks for its own.
    if (m_banner && Engine::exists() && Engine::current().sceneLoads() != m_bannerScene) {
        log::info("House adverts: the banner goes with the scene that asked for it");
        hideBanner();
    }
    if (!m_shown.active) {
        // Play time counts towards the pace only while no full-screen advert is up, so watching
        // one does not bring the next closer. The unscaled step is used, which a changed time
        // scale does not affect.
        m_pacing.addPlayTime(Time::unscaledDeltaTime, Time::maximumDeltaTime);
        return;
    }
    if (!m_canvas) {
        // The canvas went with its engine: nothing on screen any more, and nobody to answer.
        m_shown = Shown{};
        Input::instance().setGameBlocked(false);
        return;
    }
    const double elapsed = Time::realtimeSinceStartup - m_shown.start;
    const HouseAdSettings& s = m_content.settings;
    if (m_shown.kind == AdKind::Rewarded) {
        // Stays set once reached, since close() and refreshPanel() rely on it. With 5 seconds of
        // video and 1.5 of linger, the reward is earned at 5 and the panel closes itself at 6.5;
        // the player may close it in between and still get the reward.
        if (!m_shown.watched && elapsed >= s.rewardedSeconds - 1e-9) m_shown.watched = true;
        if (m_shown.watched && elapsed >= s.rewardedSeconds + s.rewardedLinger - 1e-9) {
            finish(true);
            return;
        }
    }
    refreshPanel();
}

// Also reached from action(), so the delay is checked here again rather than trusting the button
// to be hidden. With a delay of 2 and a 5 second video, closing at 1 does nothing, closing at 3
// answers with completed false, and closing at 5.5 answers with true.
void HouseAdService::close() {
    if (!m_shown.active) return;
    const double elapsed = Time::realtimeSinceStartup - m_shown.start;
    if (elapsed < m_content.settings.closeButtonDelay - 1e-9 && !m_shown.watched) return;
    finish(m_shown.kind == AdKind::Rewarded && m_shown.watched);
}

void HouseAdService::action() {
    // On an interstitial the action button simply closes the advert, under the same delay as the
    // close button. A rewarded video has no such action.
    if (!m_shown.active || m_shown.kind == AdKind::Rewarded) return;
    close();
}

void HouseAdService::finish(bool completed) {
    // The advert is moved out and m_shown cleared before the callback runs. The callback may then
    // ask for another advert at once; clearing afterwards would wipe out that new one, and
    // readyNow() would refuse it while the old one still counted as active.
    Shown done = std::move(m_shown);
    m_shown = Shown{};
    refreshPanel();
    // Lifted before the callback, so that an advert shown from inside it can set the block again
    // and keep it.
    Input::instance().setGameBlocked(false);
    if (!done.requester.alive()) {
        log::info("House adverts: the {} closed after its requester {} was destroyed: no callback",
                  done.kind == AdKind::Rewarded ? "rewarded video" : "interstitial",
                  done.requester.path().empty() ? std::string("(gone)") : done.requester.path());
        return;
    }
    if (done.kind == AdKind::Rewarded) {
        // A requester may pass an empty callback, and calling an empty std::function would throw.
        if (done.onResult) done.onResult(completed, kAdvertiser);
    } else if (done.onClosed) {
        done.onClosed(kAdvertiser);
    }
}

} // namespace engine
