#pragma once
// Owns and resumes all running routines. One per Engine; reached through Scheduler::current().
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {

class GameObject;
class Component;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    static Scheduler& current();

    /// Starts `r` owned by `owner` (runs it to its first wait). Returns a null handle if `r` is empty.
    RoutineHandle start(Routine r, Component& owner);
    /// Stops every routine of this object (destroyed or deactivated).
    void stopAllOf(const GameObject& go);
    /// Stops every routine started by this component (it is being destroyed, or on request).
    void stopAllOf(const Component& c);
    void stop(RoutineHandle h);

    /// Resumes routines waiting for the next frame, game seconds or real seconds that are due.
    void resumeFramePhase();
    /// Resumes routines waiting for the end of the frame.
    void resumeEndOfFrame();

    size_t liveCount() const { return m_live; }
    bool isDone(uint32_t slot, uint32_t generation) const;

    // Used by the awaiters.
    void suspendOn(uint32_t slot, WaitKind kind, double seconds);
    bool startChild(Routine child, uint32_t parentSlot);
    void waitFor(uint32_t slot, uint32_t targetSlot, uint32_t targetGeneration);

private:
    struct Slot {
        Routine::Handle h;
        ObjectHandle owner;     // the GameObject
        ObjectHandle component; // the component that started it
        uint32_t generation = 1;
        uint32_t waiter = 0;           // slot waiting for this one to end
        uint32_t waiterGeneration = 0; // the waiter's generation then, so a reused slot is not woken
        uint32_t awaited = 0;          // a routine this one checks each frame (its target had a waiter)
        uint32_t awaitedGeneration = 0;
        WaitKind kind = WaitKind::None;
        bool running = false;
        bool cancelled = false;
        bool inUse = false;
        double until = 0;
        int64_t frame = 0;
    };
    uint32_t allocate(Routine::Handle h, ObjectHandle owner, ObjectHandle component);
    void run(uint32_t slot);
    void finish(uint32_t slot);
    /// The routine in slot `waiter` is the one (of that generation) still waiting on another.
    bool stillWaiting(uint32_t waiter, uint32_t generation) const;
    void cancel(uint32_t slot);
    void release(uint32_t slot);
    void compact();

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_order; // slots in start order
    std::vector<uint8_t> m_seenScratch; // compact()'s marks, kept with their storage
    size_t m_live = 0;
    bool m_needsCompact = false;
    bool m_inEndOfFrame = false;
    // What may be due, kept on the safe side between full passes (a stopped routine can leave
    // them too eager, never too late) and counted again by each pass: a pass that could resume
    // nothing is skipped.
    bool m_polled = false;      ///< some routine waits for a frame or checks another each frame
    bool m_endOfFrame = false;  ///< some routine waits for the end of a frame
    double m_firstGameDue = 0;  ///< no game-time wait ends before this
    double m_firstRealDue = 0;  ///< no real-time wait ends before this
    void noteWait(const Slot& s);
    Scheduler* m_previous = nullptr;
};

} // namespace engine
