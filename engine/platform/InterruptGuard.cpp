#include "engine/platform/InterruptGuard.h"

#include <atomic>
#include <csignal>

#include <unistd.h>

namespace engine {
namespace {

std::atomic<int> g_signal{0};
int g_depth = 0;
void (*g_previousInt)(int) = SIG_DFL;
void (*g_previousTerm)(int) = SIG_DFL;

extern "C" void onInterrupt(int signal) {
    // A second signal means the first was not enough (a long load or frame holds the loop): the
    // process ends at once. The saves made so far are on disk or in the writer's atomic rename.
    if (g_signal.exchange(signal, std::memory_order_relaxed) != 0) ::_exit(128 + signal);
}

} // namespace

InterruptGuard::InterruptGuard() {
    if (g_depth++ > 0) return;
    g_signal = 0;
    g_previousInt = std::signal(SIGINT, onInterrupt);
    g_previousTerm = std::signal(SIGTERM, onInterrupt);
}

InterruptGuard::~InterruptGuard() {
    if (--g_depth > 0) return;
    std::signal(SIGINT, g_previousInt);
    std::signal(SIGTERM, g_previousTerm);
}

bool InterruptGuard::requested() {
    return g_signal.load(std::memory_order_relaxed) != 0;
}

int InterruptGuard::signalNumber() {
    return g_signal.load(std::memory_order_relaxed);
}

} // namespace engine
