// SIGINT and SIGTERM during a run: the first asks the loop to stop after its frame, a second one
// (the loop held by a long load or frame) ends the process at once with the signal's status.
#include "engine/platform/InterruptGuard.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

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
