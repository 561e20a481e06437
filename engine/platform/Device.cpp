/*
 * Gives the game its access to the system: vibration, links, touch, date, quitting and
 * screenshots. Requests are checked or clamped here and then go to one replaceable backend, while
 * the date and touch answers can be overridden by the caller. All of this state is global to the
 * process and stays until it is set again.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

// Stands in while no real backend is set, so g_backend is never null and callers need no check.
DeviceBackend g_nullBackend;
DeviceBackend* g_backend = &g_nullBackend;
std::function<LocalDate()> g_dateSource;
bool g_quit = false;

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

LocalDate systemDate() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalDate d;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.dayOfWeek = tm.tm_wday;
    return d;
}

} // namespace

void Device::vibrate(int milliseconds) {
    // Zero and negative times become 1 ms, and 9000 becomes 5000.
    g_backend->vibrate(std::clamp(milliseconds, 1, 5000));
}

bool Device::isOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty()) return false;
    // Control characters and spaces never belong in a URL handed to the system.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and be
        // refused as control characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Device::openURL(std::string_view url) {
    if (!isOpenableUrl(url)) {
        log::warn("Refused to open URL \"{}\": only http and https links are opened", url);
        return false;
    }
    if (!g_backend->openUrl(std::string(url))) {
        log::info("Could not open URL {}", url);
        return false;
    }
    return true;
}

namespace {
// Empty means the platform decides; false is a real override.
std::optional<bool> g_touchOverride;

bool platformTouchScreen() {
#ifdef __EMSCRIPTEN__
    // A coarse main pointer with touch points: a phone or a tablet, not a laptop's touch pad.
    static const bool touch = EM_ASM_INT({
        const coarse = typeof matchMedia === "function" && matchMedia("(pointer: coarse)").matches;
        return coarse && (navigator.maxTouchPoints || 0) > 0 ? 1 : 0;
    }) != 0;
    return touch;
#else
    return false;
#endif
}
} // namespace

bool Device::touchScreen() {
    return g_touchOverride ? *g_touchOverride : platformTouchScreen();
}

void Device::setTouchScreen(std::optional<bool> touch) {
    g_touchOverride = touch;
}

void Device::quit() {
    g_quit = true;
}
bool Device::quitRequested() {
    return g_quit;
}
void Device::clearQuit() {
    g_quit = false;
}

LocalDate Device::localDate() {
    return g_dateSource ? g_dateSource() : systemDate();
}

void Device::setDateSource(std::function<LocalDate()> source) {
    g_dateSource = std::move(source);
}

bool Device::captureScreenshot(const std::filesystem::path& file) {
    if (file.empty()) {
        log::warn("Screenshot not taken: no file name");
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The error code is tested, not the result, because create_directories also returns false for
    // a folder that already exists. A bare file name skips the call and leaves the code clear.
    if (ec) {
        log::warn("Screenshot not taken: cannot create folder {}: {}", file.parent_path().string(),
                  ec.message());
        return false;
    }
    if (!g_backend->captureScreenshot(file)) {
        log::warn("Screenshot not taken: nothing to capture into {}", file.string());
        return false;
    }
    log::info("Screenshot saved to {}", file.string());
    return true;
}

// Four digits are a minimum: frame 42 in "shots" gives "shots/0042 shot.png", and frame 12345
// keeps all five.
std::string Device::screenshotFileName(std::string_view folder, int64_t frame) {
    return fmt::format("{}/{:04d} shot.png", folder, frame);
}

// The backend is not owned: it must outlive its use here, or be replaced with null first.
void Device::setBackend(DeviceBackend* backend) {
    g_backend = backend ? backend : &g_nullBackend;
}
DeviceBackend& Device::backend() {
    return *g_backend;
}

} // namespace engine
