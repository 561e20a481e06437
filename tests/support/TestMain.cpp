/*
 * Runs the linked GoogleTest tests and returns their status.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Warnings and errors still reach the console.
    engine::log::setConsoleLevel(spdlog::level::warn);
    return RUN_ALL_TESTS();
}
