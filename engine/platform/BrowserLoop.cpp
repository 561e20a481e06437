#ifdef __EMSCRIPTEN__
#include "engine/platform/BrowserLoop.h"

#include "engine/core/Log.h"
#include "engine/platform/FrameRate.h"

#include <emscripten.h>

#include <exception>
#include <memory>

namespace engine {
namespace {

constexpr double kFrameMs = kFrameSeconds * 1000.0;
/// A callback this much early still runs the frame, so a 60 Hz display never skips one.
constexpr double kEarlySlackMs = 2.0;
/// The page hears the mean frame cost this often.
constexpr int kCostReportFrames = 120;

struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
    double nextDue = 0;
    bool started = false;
    long long frames = 0;
    double busyMs = 0; ///< time spent inside frames since the last report
    int framesSinceReport = 0;
};

std::unique_ptr<Loop> g_loop;

void finish() {
    emscripten_cancel_main_loop();
    std::unique_ptr<Loop> loop = std::move(g_loop);
    if (loop->finished) loop->finished();
}

void tick(void*) {
    Loop& loop = *g_loop;
    const double now = emscripten_get_now();
    if (!loop.started) {
        loop.started = true;
        loop.nextDue = now;
    }
    if (now < loop.nextDue - kEarlySlackMs) return; // a display faster than 60 Hz
    loop.nextDue += kFrameMs;
    // After a stall (a hidden tab gets no callbacks) count afresh instead of catching up.
    if (now > loop.nextDue + 3 * kFrameMs) loop.nextDue = now + kFrameMs;

    bool more = false;
    try {
        more = loop.frame();
    } catch (const std::exception& e) {
        log::error("The game stopped: {}", e.what());
        BrowserLoop::tellPage("failed", e.what());
    }
    const double cost = emscripten_get_now() - now;
    if (!more) {
        finish();
        return;
    }
    if (++loop.frames == 1) BrowserLoop::tellPage("first-frame");
    loop.busyMs += cost;
    if (++loop.framesSinceReport == kCostReportFrames) {
        BrowserLoop::tellPage("frame-cost", std::to_string(loop.busyMs / loop.framesSinceReport));
        loop.busyMs = 0;
        loop.framesSinceReport = 0;
    }
}

} // namespace

void BrowserLoop::run(std::function<bool()> frame, std::function<void()> finished) {
    g_loop = std::make_unique<Loop>();
    g_loop->frame = std::move(frame);
    g_loop->finished = std::move(finished);
    // 0 frames a second: the browser's display callback drives the loop; false: return now
    // instead of throwing out of main, so no caller's stack is cut short.
    emscripten_set_main_loop_arg(tick, nullptr, 0, false);
}

void BrowserLoop::tellPage(const std::string& event, const std::string& detail) {
    // clang-format off
    EM_ASM({
        if (typeof Module.onGameEvent === "function") Module.onGameEvent(UTF8ToString($0), UTF8ToString($1));
    }, event.c_str(), detail.c_str());
    // clang-format on
}

} // namespace engine
#endif
