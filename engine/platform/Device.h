#pragma once
// Device services the game asks for: vibration, opening a web page, quitting, the local date
// and screenshots. The app installs a backend (gamepad rumble, the system browser, the renderer's
// capture); without one every call is a safe no-op that logs what it would have done.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A calendar date and time of day on the device's clock, in local time.
struct LocalDate {
    int year = 1970;
    int month = 1; ///< 1..12
    int day = 1;   ///< day of the month, 1..31
    int hour = 0;  ///< 0..23
    int minute = 0;
    int second = 0;
    int dayOfWeek = 4; ///< 0 = Sunday .. 6 = Saturday
    constexpr bool operator==(const LocalDate&) const = default;
};

/// What the platform layer plugs in. Every method has a harmless default.
class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;
    /// Rumbles the first gamepad, if there is one. Returns false when nothing could vibrate.
    virtual bool vibrate(int /*milliseconds*/) { return false; }
    /// Hands an already checked http(s) URL to the system browser. Returns false on failure.
    virtual bool openUrl(const std::string& /*url*/) { return false; }
    /// Draws the scene as it stands and writes it as a PNG. Returns false when it could not.
    virtual bool captureScreenshot(const std::filesystem::path& /*file*/) { return false; }
};

class Device {
public:
    /// Default length of one vibration, in milliseconds.
    static constexpr int kDefaultVibrationMs = 400;

    /// One short vibration: rumble on a gamepad where there is one, nothing otherwise.
    static void vibrate(int milliseconds = kDefaultVibrationMs);
    /// Opens `url` in the browser. Only http:// and https:// URLs are accepted (scheme case
    /// does not matter); anything else is refused with a log line. Returns true if handed over.
    static bool openURL(std::string_view url);
    /// True for an http or https URL with something after the scheme.
    static bool isOpenableUrl(std::string_view url);
    /// True when the player's hands are on a touch screen (a phone or tablet in a browser), so
    /// the game speaks of the on-screen joystick; false on desktop, where it names the keys.
    /// Desktop builds say false; the web build asks the browser once.
    static bool touchScreen();
    /// Overrides the answer (tests); nullopt goes back to asking the platform.
    static void setTouchScreen(std::optional<bool> touch);
    /// Asks the app to end after the current frame.
    static void quit();
    static bool quitRequested();
    /// Clears a quit request (a fresh app or test).
    static void clearQuit();

    /// The device's local date now (or the injected source's).
    static LocalDate localDate();
    /// Replaces the date source (tests); an empty function restores the system clock.
    static void setDateSource(std::function<LocalDate()> source);

    /// Saves the scene as it stands as a PNG at `file` (parent folders are created). Works in
    /// headless runs too. Returns false, with a log line, when it could not.
    static bool captureScreenshot(const std::filesystem::path& file);
    /// The screenshot recorder's file name: "<folder>/<frame, at least 4 digits> shot.png".
    static std::string screenshotFileName(std::string_view folder, int64_t frame);

    /// Installs the platform backend (not owned; nullptr restores the no-op one).
    static void setBackend(DeviceBackend* backend);
    static DeviceBackend& backend();
};

} // namespace engine
