/*
 * Makes the output folder at start, then adds up game time and captures whenever the interval is
 * reached.
 */
#include "game/presentation/Pim.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"

#include <fmt/format.h>

#include <filesystem>

ENGINE_REGISTER_COMPONENT(Pim)

void Pim::reflect(engine::Fields& f) {
    f("folder", folder);
    f("frameRate", frameRate);
    f("snap", snap);
}

std::string Pim::fileName(const std::string& folder, int64_t frame) {
    // Frame 37 becomes "0037 shot.png"; frames above 9999 keep all their digits.
    return fmt::format("{0}/{1:04d} shot.png", folder, frame);
}

void Pim::start() {
    std::error_code ec;
    // The error-code form reports failure without throwing, and an existing folder is no error.
    std::filesystem::create_directories(folder, ec);
    if (ec) engine::log::info("Pim: the screenshot folder {} could not be made: {}", folder, ec.message());
}

void Pim::update() {
    if (!snap) return;
    timecheck += engine::Time::deltaTime;
    if (timecheck < 0.5f) return;
    // Time beyond the interval is dropped, so a slow frame yields one capture, not several.
    timecheck = 0;
    engine::Device::captureScreenshot(fileName(folder, engine::Time::frameCount));
}
