// `ragfight icons`: every icon file in its size, drawn from the title art; the maskable ones keep
// the art inside the launchers' safe circle (the middle 80 %), the plain ones fill more of their
// square with it.
#include "app/IconsCommand.h"

#include "engine/core/ContentDir.h"
#include "engine/platform/RasterImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The title's letters: their yellow and the red of their outline (the AppIcon scene's colours).
bool titleInk(const uint8_t* p) {
    const auto near = [p](int r, int g, int b) {
        return std::abs(p[0] - r) <= 40 && std::abs(p[1] - g) <= 40 && std::abs(p[2] - b) <= 40;
    };
    return near(0xff, 0xd4, 0x47) || near(0xc0, 0x39, 0x2b);
}

struct Ink {
    double share = 0;      ///< of all pixels
    int outsideSafe = 0;   ///< pixels of ink beyond the safe circle
};

Ink inkOf(const engine::RasterImage& img) {
    Ink ink;
    const double c = img.width() / 2.0, radius = 0.4 * img.width();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (!titleInk(&img.pixels()[(size_t(y) * img.width() + x) * 4])) continue;
            ++n;
            if (std::hypot(x + 0.5 - c, y + 0.5 - c) > radius) ++ink.outsideSafe;
        }
    ink.share = double(n) / (img.width() * img.height());
    return ink;
}

TEST(IconsCommand, WritesEveryIconInItsSizeWithTheTitleArtAndTheMaskableOnesInsideTheSafeCircle) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path out = fs::temp_directory_path() / ("ragfight-icons-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(runIcons({engine::contentDir(), out}), 0);
    double plainShare = 0, maskableShare = 0;
    for (const IconFile& f : iconFiles()) {
        SCOPED_TRACE(f.name);
        engine::RasterImage img(1, 1);
        std::string error;
        ASSERT_TRUE(engine::RasterImage::load((out / f.name).string(), img, &error)) << error;
        EXPECT_EQ(img.width(), f.size);
        EXPECT_EQ(img.height(), f.size);
        const Ink ink = inkOf(img);
        EXPECT_GT(ink.share, 0.08) << "the title's letters show";
        if (f.maskable) {
            EXPECT_EQ(ink.outsideSafe, 0) << "a launcher's round mask would cut the title";
            maskableShare = ink.share;
        } else if (f.size == 512) {
            plainShare = ink.share;
        }
        // No hole in the square: an opaque background all round (launchers show holes as black).
        for (size_t i = 3; i < img.pixels().size(); i += 4) ASSERT_EQ(img.pixels()[i], 255);
    }
    EXPECT_GT(plainShare, maskableShare * 1.3) << "the plain icon's art fills more of its square";
    // Nothing else is left in the folder (the drawing the icons come from is removed).
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(out)) files += e.is_regular_file();
    EXPECT_EQ(files, iconFiles().size());
    fs::remove_all(out);
}

TEST(IconsCommand, AFolderThatCannotBeMadeIsAnErrorNotACrash) {
    const fs::path blocker = fs::temp_directory_path() / ("ragfight-icons-file-" + std::to_string(::getpid()));
    { std::ofstream(blocker) << "a file, not a folder"; }
    testing::internal::CaptureStderr();
    EXPECT_EQ(runIcons({engine::contentDir(), blocker / "icons"}), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot make the folder"), std::string::npos) << err;
    fs::remove(blocker);
}

} // namespace
