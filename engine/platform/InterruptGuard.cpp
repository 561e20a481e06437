#include "engine/platform/InterruptGuard.h"

#include "engine/storage/SettingsStore.h"

#include <spdlog/fmt/fmt.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <string>
#include <thread>

#ifndef __EMSCRIPTEN__
#include <semaphore.h>
#endif
#include <unistd.h>

namespace engine {
namespace {

std::atomic<int> g_signal{0};
int g_depth = 0;
void (*g_previousInt)(int) = SIG_DFL;
void (*g_previousTerm)(int) = SIG_DFL;

#ifndef __EMSCRIPTEN__
// The watchdog: the handler wakes it through a semaphore (sem_post may be called from a signal
// handler); the outermost guard's going stops it through g_stopping.
sem_t g_wake;
std::mutex g_watchMutex;
std::condition_variable g_watchStop;
bool g_stopping = false; ///< under g_watchMutex
std::thread g_watchdog;

void watch() {
    while (::sem_wait(&g_wake) != 0 && errno == EINTR) {
    }
    std::unique_lock lock(g_watchMutex);
    if (g_watchStop.wait_for(lock, std::chrono::duration<double>(InterruptGuard::kStopSeconds),
                             [] { return g_stopping; }))
        return;
    lock.unlock();
    const int signal = g_signal.load();
    const std::string line = fmt::format("Interrupted by signal {}: the run did not stop within {:g} s (a long "
                                         "load or frame); writing the queued saves and exiting\n",
                                         signal, InterruptGuard::kStopSeconds);
    (void)!::write(STDERR_FILENO, line.data(), line.size());
    SettingsStore::finishQueuedWrites(0.25);
    ::_exit(128 + signal);
}
#endif

extern "C" void onInterrupt(int signal) {
    // A second signal means the first was not enough (a long load or frame holds the loop): the
    // process ends at once. The saves made so far are on disk or in the writer's atomic rename.
    if (g_signal.exchange(signal, std::memory_order_relaxed) != 0) ::_exit(128 + signal);
#ifndef __EMSCRIPTEN__
    const int saved = errno;
    ::sem_post(&g_wake);
    errno = saved;
#endif
}

} // namespace

InterruptGuard::InterruptGuard() {
    if (g_depth++ > 0) return;
    g_signal = 0;
#ifndef __EMSCRIPTEN__
    ::sem_init(&g_wake, 0, 0);
    g_stopping = false;
    g_watchdog = std::thread(watch);
#endif
    g_previousInt = std::signal(SIGINT, onInterrupt);
    g_previousTerm = std::signal(SIGTERM, onInterrupt);
}

InterruptGuard::~InterruptGuard() {
    if (--g_depth > 0) return;
    std::signal(SIGINT, g_previousInt);
    std::signal(SIGTERM, g_previousTerm);
#ifndef __EMSCRIPTEN__
    {
        std::lock_guard lock(g_watchMutex);
        g_stopping = true;
    }
    g_watchStop.notify_all();
    ::sem_post(&g_wake); // wakes a watchdog that saw no signal
    g_watchdog.join();
    ::sem_destroy(&g_wake);
#endif
}

bool InterruptGuard::requested() {
    return g_signal.load(std::memory_order_relaxed) != 0;
}

int InterruptGuard::signalNumber() {
    return g_signal.load(std::memory_order_relaxed);
}

} // namespace engine
