/*
 * Turns keys and pointer presses into playback state, and that state into a number of frames to
 * run each turn. The caller passes in how many frames have been played, as the viewer does not
 * count them itself. takeInput changes speed, pause, target and knob; framesThisTurn then weighs
 * them in a fixed order: restart, seek, end of replay, single step, pause, speed. After a restart
 * is asked for, no frames are given out until restarted() is called. draw and statusLine show the
 * same state.
 */
#include "game/match/ReplayViewer.h"

#include "engine/render/Screen.h"
#include "engine/ui/FontLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {
// Scancodes the viewer answers besides those engine::key names.
constexpr int kKey1 = 30, kKeyMinus = 45, kKeyEquals = 46, kKeyComma = 54, kKeyPeriod = 55;
constexpr int kKeyHome = 74, kKeyPageUp = 75, kKeyEnd = 77, kKeyPageDown = 78;
constexpr int kKeypadMinus = 86, kKeypadPlus = 87;
// 5 s at 60 frames a second, so 300 frames.
constexpr int64_t kSeekStepFrames = 5 * ReplayViewer::kFramesPerSecond;
} // namespace

void ReplayViewer::setSpeedIndex(int index) {
    m_speed = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1);
    // Drops the fraction gathered at the old speed, so the new one starts from a whole frame.
    m_credit = 0;
}

void ReplayViewer::step() {
    // Both flags are needed: framesThisTurn looks at the single step before the pause, so one
    // frame runs and the pause holds from the next turn on.
    m_paused = true;
    m_stepOne = true;
}

void ReplayViewer::seekTo(uint64_t frame) {
    m_target = std::min(frame, m_total);
    // A step asked for at the last frame is never used up there; without this it would run one
    // extra frame after the seek.
    m_stepOne = false;
}

void ReplayViewer::seekBy(uint64_t played, int64_t frames) {
    // Counts from a pending target, so repeated presses add up: at frame 1000, two presses back
    // aim at 700 and then 400, even if no frame has run between them.
    const int64_t from = static_cast<int64_t>(m_target.value_or(played));
    // Held at 0 before the cast, since a negative value would become a huge unsigned one and be
    // clamped to the end instead of the start.
    seekTo(static_cast<uint64_t>(std::max<int64_t>(0, from + frames)));
}

int ReplayViewer::framesThisTurn(uint64_t played) {
    if (m_restart) return 0;
    // Handled before the pause, so a paused replay still runs to its target and then holds there.
    if (m_target) {
        if (*m_target < played) {
            // The target is left set, so once the match starts again from frame 0 the same seek
            // carries on forwards.
            m_restart = true;
            return 0;
        }
        const uint64_t left = *m_target - played;
        if (left == 0) {
            m_target.reset();
            return 0;
        }
        // A long seek is spread over turns: 600 frames ahead run as 240, 240 and 120, and the next
        // turn clears the target.
        return static_cast<int>(std::min<uint64_t>(left, kSeekFramesPerTurn));
    }
    if (played >= m_total) return 0;
    if (m_stepOne) {
        m_stepOne = false;
        return 1;
    }
    if (m_paused) return 0;
    // A fraction of a frame a turn below 1x: 0.25x runs one frame every fourth turn.
    m_credit += speed();
    // The small addition keeps a sum that rounding left just under a whole number from losing a
    // frame.
    const int n = static_cast<int>(std::floor(m_credit + 1e-9));
    m_credit -= n;
    // Never runs past the end: at 4x with 2 frames left, it gives 2.
    return static_cast<int>(std::min<uint64_t>(static_cast<uint64_t>(n), m_total - played));
}

void ReplayViewer::takeInput(const engine::Input& in, uint64_t played, int width, int height) {
    namespace key = engine::key;
    if (in.getKeyDown(key::Escape)) m_close = true;
    if (in.getKeyDown(key::Space)) togglePause();
    if (in.getKeyDown(key::Right) || in.getKeyDown(kKeyPeriod)) step();
    if (in.getKeyDown(key::Up) || in.getKeyDown(kKeyEquals) || in.getKeyDown(kKeypadPlus)) setSpeedIndex(m_speed + 1);
    if (in.getKeyDown(key::Down) || in.getKeyDown(kKeyMinus) || in.getKeyDown(kKeypadMinus))
        setSpeedIndex(m_speed - 1);
    // Relies on the scancodes of the number keys being consecutive, and on kSpeeds for how many of
    // them count.
    for (int i = 0; i < static_cast<int>(kSpeeds.size()); ++i)
        if (in.getKeyDown(kKey1 + i)) setSpeedIndex(i);
    if (in.getKeyDown(key::Left) || in.getKeyDown(kKeyComma) || in.getKeyDown(kKeyPageUp))
        seekBy(played, -kSeekStepFrames);
    if (in.getKeyDown(kKeyPageDown)) seekBy(played, kSeekStepFrames);
    if (in.getKeyDown(kKeyHome)) seekTo(0);
    if (in.getKeyDown(kKeyEnd)) seekTo(m_total);
    const engine::Rect bar = barRect(width, height);
    // The bar takes a press a little above and below it too: it is thin.
    const engine::Rect reach{bar.x - bar.h, bar.y - bar.h, bar.w + 2 * bar.h, bar.h * 3};
    bool held = false;
    for (const engine::Pointer& p : in.pointers()) {
        // The first pointer to press on the bar owns the knob until it is let go; others are
        // ignored meanwhile.
        if (!m_knobId && p.pressedThisFrame && reach.contains(p.position)) m_knobId = p.id;
        if (!m_knobId || p.id != *m_knobId) continue;
        held = true;
        // Updated before the release is looked at, so the seek uses the place where the pointer
        // was let go. It may have left the bar by then, as only the press has to be within reach.
        m_knobFrame = frameAt(p.position.x, width, height);
        if (!p.down) {
            seekTo(m_knobFrame);
            m_knobId.reset();
        }
    }
    // The pointer went without a release (the window lost the focus): the seek is made anyway.
    if (m_knobId && !held) {
        seekTo(m_knobFrame);
        m_knobId.reset();
    }
}

engine::Rect ReplayViewer::barRect(int width, int height) {
    // Sizes below 1 are raised to 1 and the bar's width stays at least 1, which keeps the division
    // in frameAt valid. At 1280 x 720 the margin is 51.2, the thickness about 10 and the width
    // 1177.6.
    const float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    const float margin = std::max(12.f, w * 0.04f);
    const float thick = std::max(6.f, h * 0.014f);
    return {margin, h - margin - thick, std::max(1.f, w - 2 * margin), thick};
}

uint64_t ReplayViewer::frameAt(float x, int width, int height) const {
    const engine::Rect bar = barRect(width, height);
    // Places beyond either end give the first or last position, so a knob dragged off the bar
    // stays in range. Halfway along a replay of 2460 frames gives 1230.
    const double t = std::clamp((x - bar.x) / bar.w, 0.f, 1.f);
    return static_cast<uint64_t>(std::llround(t * static_cast<double>(m_total)));
}

std::string ReplayViewer::statusLine(uint64_t played) const {
    const std::string speedText = speed() < 1.f ? fmt::format("{}x", speed()) : fmt::format("{:.0f}x", speed());
    std::string line = fmt::format("{}   {:.1f} s / {:.1f} s   frame {} / {}", speedText,
                                   static_cast<double>(played) / kFramesPerSecond,
                                   static_cast<double>(m_total) / kFramesPerSecond, played, m_total);
    // Only one state is named, the most pressing first: a held knob hides a running seek, and a
    // seek hides the end and the pause.
    if (m_knobId) line += fmt::format("   to {:.1f} s", static_cast<double>(m_knobFrame) / kFramesPerSecond);
    else if (m_target) line += "   seeking";
    else if (played >= m_total) line += "   END";
    else if (m_paused) line += "   PAUSED";
    return line;
}

const engine::TextRaster* ReplayViewer::label(const std::string& text, int pixelSize) {
    // Renders only when the text or size differs from the last call, so an unchanged line, as
    // during a pause, reuses its raster. The pointer returned is to that one member, and the next
    // call may change what it holds.
    if (!m_labelMade || text != m_labelText || pixelSize != m_labelSize) {
        m_labelText = text;
        m_labelSize = pixelSize;
        m_label = {};
        m_labelMade = engine::FontLibrary::instance().render(engine::FontLibrary::resolve(""), text, pixelSize, 0, 0,
                                                             0, m_label);
        // Marked as made even on failure, so the same text is not tried again on each draw; the
        // null fill makes the method return null.
        if (!m_labelMade) m_labelMade = true, m_label.fill = nullptr; // tried; nothing to draw
    }
    return m_label.fill ? &m_label : nullptr;
}

void ReplayViewer::draw(engine::DrawList& list, int width, int height, uint64_t played, const std::string& note) {
    const engine::Rect bar = barRect(width, height);
    const engine::Rect uv{0, 0, 1, 1};
    // A dark band under the bar and its text keeps them readable over any scenery.
    const float band = bar.h * 7.f;
    list.drawQuad(nullptr, {0, bar.y - band + bar.h * 2.5f, static_cast<float>(width), band}, uv,
                  engine::Color32{10, 12, 18, 150});
    list.drawQuad(nullptr, bar, uv, engine::Color32{70, 74, 86, 230});
    // While held, the knob shows where the pointer is, not the frame being played.
    const uint64_t knobAt = m_knobId ? m_knobFrame : std::min(played, m_total);
    // A replay without frames would divide by zero, so the knob then stays at the left end.
    const float t = m_total ? static_cast<float>(knobAt) / static_cast<float>(m_total) : 0.f;
    list.drawQuad(nullptr, {bar.x, bar.y, bar.w * t, bar.h}, uv, engine::Color32{255, 196, 40, 255});
    if (m_target) {
        const float at = bar.x + bar.w * (m_total ? static_cast<float>(*m_target) / static_cast<float>(m_total) : 0.f);
        list.drawQuad(nullptr, {at - 1.5f, bar.y - bar.h, 3.f, bar.h * 3}, uv, engine::Color32{255, 255, 255, 200});
    }
    const float knob = bar.h * 2.2f;
    list.drawQuad(nullptr, {bar.x + bar.w * t - knob * 0.5f, bar.y + bar.h * 0.5f - knob * 0.5f, knob, knob}, uv,
                  engine::Color32{255, 255, 255, 255});
    // The text is rasterised larger by the pixel ratio and its quad is divided by it again below,
    // so it stays sharp on dense screens without growing.
    const float ratio = std::max(1.f, engine::Screen::pixelRatio);
    const int px = std::max(8, static_cast<int>(std::lround(bar.h * 2.f * ratio)));
    std::string text = statusLine(played);
    if (!note.empty()) text += "   " + note;
    if (const engine::TextRaster* r = label(text, px)) {
        const float tw = static_cast<float>(r->fill->width()) / ratio, th = static_cast<float>(r->fill->height()) / ratio;
        list.drawQuad(r->fill, {bar.x, bar.y - bar.h - th, tw, th}, uv, engine::Color32{255, 255, 255, 255});
    }
}
