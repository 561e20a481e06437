#pragma once
// SIGINT and SIGTERM while a run is on: the signal only sets a flag, which the frame loop reads
// to stop at the end of the frame, so the run shuts down cleanly (scene torn down, settings
// flushed) and can exit with a status that says it was interrupted. A second signal before the
// run has ended exits at once, with the same status.
//
// A loop held by a long load or a long frame does not read the flag in time: a watchdog thread,
// woken by the first signal, gives the run kStopSeconds to end; past them it writes the saves
// already queued in the settings stores (a snapshot the game made, never values half changed)
// and ends the process with the signal's status.
namespace engine {

class InterruptGuard {
public:
    /// How long after a first signal the run may take to end by itself.
    static constexpr double kStopSeconds = 0.7;

    /// Catches SIGINT and SIGTERM until the guard goes (the previous handlers come back then).
    /// Guards nest; a new outermost guard forgets an earlier interruption.
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    /// True once a signal arrived while a guard was up.
    static bool requested();
    /// The signal that arrived (SIGINT or SIGTERM), 0 when none.
    static int signalNumber();
    /// The conventional exit status of a run ended by `signal`: 128 + its number.
    static int exitStatusFor(int signal) { return 128 + signal; }
};

} // namespace engine
