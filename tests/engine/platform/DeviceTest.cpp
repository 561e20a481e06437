/*
 * Checks the static Device interface against a backend that records calls instead of acting on
 * them: the URL filter, screenshot names and folders, vibration, the quit flag and the replaceable
 * date source. Device keeps its state between tests, so SetUp installs the fixture's recorder, and
 * TearDown detaches it and resets the date source and the quit flag. Tests compare what Device
 * returns with what the recorder received, which shows whether a refused call stopped before the
 * platform.
 */
#include "engine/platform/Device.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using engine::Device;

// Records what reaches the platform.
class RecordingBackend final : public engine::DeviceBackend {
public:
    bool vibrate(int ms) override {
        vibrations.push_back(ms);
        return true;
    }
    bool openUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    bool captureScreenshot(const std::filesystem::path& file) override {
        // The path is recorded even when the capture is set to fail, so a failed attempt still
        // shows up in shots.
        shots.push_back(file);
        return canCapture;
    }
    std::vector<int> vibrations;
    std::vector<std::string> opened;
    std::vector<std::filesystem::path> shots;
    bool canCapture = true;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::setBackend(&backend); }
    void TearDown() override {
        // Device holds a plain pointer to a member of this fixture, so it must be cleared before
        // the fixture is destroyed.
        Device::setBackend(nullptr);
        Device::setDateSource({});
        Device::clearQuit();
    }
    RecordingBackend backend;
};

TEST_F(DeviceTest, OpensOnlyHttpAndHttpsUrls) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The accepted rows show that the scheme is matched without regard to case. The refused ones
    // include a scheme with nothing after it, a space or line break anywhere in the text, and
    // httpx, which a bare test for a leading "http" would let through.
    const Case cases[] = {
        {"https://example.org/ragfight", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"example.org", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"httpx://example.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // One recorder serves all rows; without clearing it, a URL opened by an earlier row would
        // be counted again.
        backend.opened.clear();
        engine::log::LogCapture log;
        EXPECT_EQ(Device::openURL(c.url), c.opened);
        EXPECT_EQ(backend.opened.size(), c.opened ? 1u : 0u);
        if (!c.opened) {
            EXPECT_TRUE(log.contains("Refused to open URL"));
        }
    }
}

TEST_F(DeviceTest, ScreenshotFileNamesPadTheFrameToFourDigits) {
    EXPECT_EQ(Device::screenshotFileName("ScreenshotFolder", 7), "ScreenshotFolder/0007 shot.png");
    EXPECT_EQ(Device::screenshotFileName("ScreenshotFolder", 0), "ScreenshotFolder/0000 shot.png");
    EXPECT_EQ(Device::screenshotFileName("shots", 1234), "shots/1234 shot.png");
    // Four digits is a minimum width, not a limit: longer frame numbers are written whole.
    EXPECT_EQ(Device::screenshotFileName("shots", 123456), "shots/123456 shot.png");
    EXPECT_EQ(Device::screenshotFileName("a/b", 42), "a/b/0042 shot.png");
}

TEST_F(DeviceTest, ScreenshotCreatesTheFolderAndReportsFailure) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("ragfight_shots_" + std::to_string(::getpid()));
    // Starts without the folder, so finding it later proves that the capture call made it; the
    // recorder itself writes nothing to disk.
    std::filesystem::remove_all(dir);
    const auto file = dir / "deep" / "0001 shot.png";
    EXPECT_TRUE(Device::captureScreenshot(file));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "deep"));
    ASSERT_EQ(backend.shots.size(), 1u);
    EXPECT_EQ(backend.shots[0], file);

    // The folder exists by now, so the refusal by the backend is what makes the next call fail.
    backend.canCapture = false;
    engine::log::LogCapture log;
    EXPECT_FALSE(Device::captureScreenshot(file));
    EXPECT_TRUE(log.contains("Screenshot not taken"));
    EXPECT_FALSE(Device::captureScreenshot({}));
    std::filesystem::remove_all(dir);
}

TEST_F(DeviceTest, WithoutABackendEverythingIsASafeNoOp) {
    Device::setBackend(nullptr);
    Device::vibrate();
    EXPECT_FALSE(Device::openURL("https://example.org"));
    EXPECT_FALSE(Device::captureScreenshot("x/0001 shot.png"));
    EXPECT_TRUE(backend.vibrations.empty());
}

TEST_F(DeviceTest, VibrateQuitAndInjectedDate) {
    Device::vibrate();
    // A negative duration is not dropped: the backend still gets a call, with some positive
    // length.
    Device::vibrate(-5);
    ASSERT_EQ(backend.vibrations.size(), 2u);
    EXPECT_EQ(backend.vibrations[0], Device::kDefaultVibrationMs);
    EXPECT_GT(backend.vibrations[1], 0);

    EXPECT_FALSE(Device::quitRequested());
    Device::quit();
    EXPECT_TRUE(Device::quitRequested());

    const engine::LocalDate fixed{2024, 1, 31, 23, 59, 58, 3};
    // The source captures fixed by reference, so it must be replaced before fixed goes out of
    // scope.
    Device::setDateSource([&] { return fixed; });
    EXPECT_EQ(Device::localDate(), fixed);
    Device::setDateSource({});
    // With the source emptied the real date is back, so only its ranges can be checked.
    const engine::LocalDate now = Device::localDate();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
}

} // namespace
