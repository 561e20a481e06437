// SIGINT and SIGTERM during a run: the first asks the loop to stop after its frame, a second one
// (the loop held by a long load or frame) ends the process at once with the signal's status.
#include "engine/platform/InterruptGuard.h"

#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

TEST(InterruptGuard, TheFirstSignalAsksToStopAndASecondOneExitsAtOnce) {
    struct Case {
        int signal;
        int count;  ///< signals sent
        int status; ///< the child's exit status
    };
    // 7: the child went on after its signals and saw the request, as the frame loop would.
    const Case cases[] = {{SIGTERM, 1, 7}, {SIGINT, 1, 7}, {SIGTERM, 2, 128 + SIGTERM}, {SIGINT, 2, 128 + SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x signal " + std::to_string(c.signal));
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::InterruptGuard guard;
            for (int i = 0; i < c.count; ++i)
                std::raise(c.signal);
            ::_exit(engine::InterruptGuard::requested() && engine::InterruptGuard::signalNumber() == c.signal ? 7 : 8);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
    }
}

// A first signal while the loop is held (a long load or frame that never reads the flag): the
// watchdog ends the process with the signal's status shortly after, with the save the game had
// queued written and the value changed since but not saved left out. A loop that stops in time
// (the guard goes) is not cut short.
TEST(InterruptGuard, AHeldLoopIsEndedWithItsQueuedSaveWritten) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        bool loopStops; ///< the guard goes right after the signal, as a loop that saw it does
        int status;
    };
    const Case cases[] = {{"held by a long frame", false, 128 + SIGTERM}, {"loop stops in time", true, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() / ("ragfight-interrupt-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::SettingsStore store(dir);
            std::optional<engine::InterruptGuard> guard(std::in_place);
            store.setInt("COIN", 5);
            store.save();
            store.setInt("COIN", 6); // changed, not saved yet
            std::raise(SIGTERM);
            if (c.loopStops) guard.reset();
            // The long frame: far longer than the watchdog waits.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(c.loopStops ? 2 : 30);
            while (std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            store.flush();
            ::_exit(7);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        {
            engine::SettingsStore reread(dir);
            EXPECT_EQ(reread.getInt("COIN", -1), 5);
        }
        fs::remove_all(dir);
    }
}
