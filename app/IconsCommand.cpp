/*
 * Renders one scene to a temporary square PNG, reads it back and shrinks parts of it into the icon
 * files. The picture is drawn once, so the icons all share the same art and differ only in size
 * and in how much of the middle they take. The run has to finish before the picture can be loaded,
 * and a failure at any step ends the command with status 1.
 */
#include "app/IconsCommand.h"

#include "app/ContentPaths.h"
#include "engine/platform/App.h"
#include "engine/platform/RasterImage.h"

#include <unistd.h>

#include <cmath>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The picture is drawn at this size and every icon is averaged down from it.
constexpr int kDrawSize = 1024;
// A maskable icon's art stays inside the middle 80 % (the launchers' safe circle); the plain
// icon is that middle part, filling its square.
constexpr double kSafeShare = 0.8;

// Averages the square (x0, y0, side) of `src` into a size x size picture.
engine::RasterImage averaged(const engine::RasterImage& src, double x0, double y0, double side, int size) {
    // Opaque black is what remains wherever the square reaches past the right or bottom edge of
    // the source. Only those edges are clipped, so x0 and y0 must not be negative.
    engine::RasterImage out(size, size, {0, 0, 0, 255});
    const auto& px = src.pixels();
    const double step = side / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Neighbouring blocks share their bounds, so no source pixel is skipped or counted
            // twice when shrinking: 1024 to 192 gives a step of 5.33, pixel 0 takes columns 0 to 4
            // and pixel 1 takes 5 to 9. The max keeps a block at least one pixel wide when the
            // step is below 1.
            const int sx0 = int(std::floor(x0 + x * step)), sx1 = std::max(sx0 + 1, int(std::floor(x0 + (x + 1) * step)));
            const int sy0 = int(std::floor(y0 + y * step)), sy1 = std::max(sy0 + 1, int(std::floor(y0 + (y + 1) * step)));
            double sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int yy = sy0; yy < sy1 && yy < src.height(); ++yy)
                for (int xx = sx0; xx < sx1 && xx < src.width(); ++xx) {
                    const size_t i = (size_t(yy) * src.width() + xx) * 4;
                    for (int k = 0; k < 4; ++k) sum[k] += px[i + k];
                    ++n;
                }
            if (n == 0) continue;
            const auto c = [&](int k) { return uint8_t(std::lround(sum[k] / n)); };
            out.fillRect(x, y, 1, 1, {c(0), c(1), c(2), 255});
        }
    }
    return out;
}

} // namespace

const std::vector<IconFile>& iconFiles() {
    static const std::vector<IconFile> files = {
        {"icon-192.png", 192, false},          {"icon-512.png", 512, false},
        {"icon-maskable-192.png", 192, true}, {"icon-maskable-512.png", 512, true},
        {"apple-touch-icon.png", 180, false},
    };
    return files;
}

int runIcons(const IconsOptions& options) {
    std::error_code ec;
    fs::create_directories(options.out, ec);
    if (ec) {
        std::cerr << "ragfight icons: cannot make the folder " << options.out.string() << ": " << ec.message() << "\n";
        return 1;
    }
    // The process id keeps two runs into the same folder from overwriting each other's picture.
    const fs::path art = options.out / (".icon-art-" + std::to_string(::getpid()) + ".png");
    engine::AppOptions play;
    play.scene = "AppIcon";
    play.contentDir = options.contentDir;
    play.keepSettings = false;
    play.headless = true;
    play.seed = 1;
    play.width = play.height = kDrawSize;
    play.frames = 2;
    play.screenshot = art;
    play.loadContent = [](engine::Engine& e, const fs::path& dir) { return loadGameContent(e, dir); };
    const int code = engine::App(std::move(play)).run();
    engine::RasterImage picture(1, 1);
    std::string error;
    // A failed run skips the load and leaves `error` empty, which is how the message below knows
    // to point to the log.
    const bool loaded = code == engine::App::kExitOk && engine::RasterImage::load(art.string(), picture, &error);
    // Removed before the result is looked at, so the failure paths leave no temporary file either.
    fs::remove(art, ec);
    if (!loaded) {
        std::cerr << "ragfight icons: the AppIcon scene could not be drawn"
                  << (error.empty() ? " (the log says why)" : ": " + error) << "\n";
        return 1;
    }
    // The crop below is worked out from kDrawSize, not from the picture, so another size would cut
    // the wrong part.
    if (picture.width() != kDrawSize || picture.height() != kDrawSize) {
        std::cerr << "ragfight icons: the picture is " << picture.width() << "x" << picture.height() << ", not "
                  << kDrawSize << "x" << kDrawSize << "\n";
        return 1;
    }
    for (const IconFile& f : iconFiles()) {
        // A plain icon takes 1024 * 0.8 = 819.2 pixels starting at 102.4; a maskable one takes all
        // 1024 from 0.
        const double side = f.maskable ? kDrawSize : kDrawSize * kSafeShare;
        const double x0 = (kDrawSize - side) / 2;
        const engine::RasterImage icon = averaged(picture, x0, x0, side, f.size);
        const fs::path file = options.out / f.name;
        // The first failure stops the loop; icons written before it stay in the folder.
        if (!icon.savePng(file.string(), &error)) {
            std::cerr << "ragfight icons: " << file.string() << " not written: " << error << "\n";
            return 1;
        }
        std::cout << file.string() << " " << f.size << "x" << f.size << (f.maskable ? " (maskable)" : "") << "\n";
    }
    return 0;
}
