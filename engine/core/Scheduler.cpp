/*
 * Runs coroutines on behalf of components and resumes them when what they wait for is due. A
 * started routine gets a slot and runs at once to its first wait; the awaiters record that wait in
 * the slot, and the two resume passes look for slots whose wait is over. A slot number together
 * with its generation names one routine, so a handle to an ended routine cannot reach the slot's
 * next user. Resuming a routine may start, stop or finish others and move m_slots, so slots are
 * looked up again by index afterwards. Coroutine frames are recycled through a per-thread pool.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RAGFIGHT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RAGFIGHT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RAGFIGHT_POISON(p, n) ((void)(p), (void)(n))
#define RAGFIGHT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {
// The scheduler constructed last; it remembers the one it replaced, so that one can take over
// again when it goes.
Scheduler* g_current = nullptr;

// Freed coroutine frames by size class (multiples of kFrameGrain bytes up to kPooledFrameBytes;
// larger ones go to the heap as they are). A freed frame holds the link to the next one in
// its first bytes; the rest stays poisoned for the address sanitizer while it waits.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kPooledFrameBytes = 4096;
// Laid over the first bytes of a freed block, so the free lists need no memory of their own.
struct FreeFrame {
    FreeFrame* next;
};
struct FramePool {
    // heads[0] lists blocks of 64 bytes, heads[63] blocks of 4096.
    FreeFrame* heads[kPooledFrameBytes / kFrameGrain] = {};
    bool gone = false; ///< the thread is ending: frames freed after this go straight back
    ~FramePool() {
        gone = true;
        for (FreeFrame*& head : heads)
            while (head) {
                RAGFIGHT_UNPOISON(head, sizeof(FreeFrame));
                FreeFrame* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
};
thread_local FramePool t_framePool;
// Rounds up to whole grains, counted from 0: 64 bytes give class 0, 65 give class 1, 4096 give
// class 63. Size 0 would wrap round to a huge index, so both callers rule it out first.
std::size_t frameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }
} // namespace

// A new block gets the full size of its class rather than the size asked for, so that a later
// frame of the same class fits in it: 100 bytes get 128.
void* Routine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > kPooledFrameBytes || t_framePool.gone) return ::operator new(size);
    const std::size_t c = frameClass(size);
    if (FreeFrame* f = t_framePool.heads[c]) {
        RAGFIGHT_UNPOISON(f, (c + 1) * kFrameGrain);
        t_framePool.heads[c] = f->next;
        return f;
    }
    return ::operator new((c + 1) * kFrameGrain);
}

// Works the class out again from the size, as nothing in the block records it; the grain and the
// limit must therefore be the same here as in operator new.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kPooledFrameBytes || t_framePool.gone) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = frameClass(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = t_framePool.heads[c];
    t_framePool.heads[c] = f;
    RAGFIGHT_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame), (c + 1) * kFrameGrain - sizeof(FreeFrame));
}

Scheduler::Scheduler() : m_previous(g_current) {
    m_slots.resize(1); // slot 0 is "none"
    g_current = this;
}

// Destroys the remaining frames directly, without waking their waiters or freeing their slots.
Scheduler::~Scheduler() {
    for (uint32_t i = 1; i < m_slots.size(); ++i)
        if (m_slots[i].inUse && m_slots[i].h) m_slots[i].h.destroy();
    if (g_current == this) g_current = m_previous;
}

Scheduler& Scheduler::current() {
    if (!g_current) {
        log::error("No engine is running: routines need one");
        std::abort();
    }
    return *g_current;
}

bool RoutineHandle::done() const { return m_slot == 0 || Scheduler::current().isDone(m_slot, m_generation); }

// A routine cancelled while it runs already counts as done, although its frame lives until it
// suspends.
bool Scheduler::isDone(uint32_t slot, uint32_t generation) const {
    if (slot == 0 || slot >= m_slots.size()) return true;
    const Slot& s = m_slots[slot];
    return !s.inUse || s.generation != generation || s.cancelled;
}

// May move m_slots, so references taken before the call are invalid after it. The generation
// survives the reset because it tells the new routine from earlier users of the slot.
uint32_t Scheduler::allocate(Routine::Handle h, ObjectHandle owner, ObjectHandle component) {
    uint32_t i;
    if (!m_free.empty()) {
        i = m_free.back();
        m_free.pop_back();
    } else {
        i = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& s = m_slots[i];
    uint32_t gen = s.generation;
    s = Slot{};
    s.generation = gen;
    s.h = h;
    s.owner = owner;
    s.component = component;
    s.inUse = true;
    h.promise().slot = i;
    m_order.push_back(i);
    ++m_live;
    return i;
}

RoutineHandle Scheduler::start(Routine r, Component& owner) {
    if (!r.valid()) return {};
    uint32_t i = allocate(r.release(), owner.gameObject().handle(), owner.handle());
    // Read before run(): a routine that ends in its first run raises the slot's generation, and
    // the handle with the old number then reports done.
    uint32_t gen = m_slots[i].generation;
    run(i);
    return RoutineHandle(i, gen);
}

// Resumes the routine until it waits again or ends. While running is set, cancel() just marks the
// slot, because a coroutine frame must not be destroyed while it executes.
void Scheduler::run(uint32_t i) {
    {
        Slot& s = m_slots[i];
        s.kind = WaitKind::None;
        s.running = true;
        Routine::Handle h = s.h;
        h.resume(); // may start other routines: m_slots can reallocate, so re-read below
    }
    Slot& s = m_slots[i];
    s.running = false;
    if (s.cancelled) {
        release(i);
        return;
    }
    if (s.h.done()) finish(i);
}

// Runs the waiter right here, so a parent goes on in the frame in which its child ended. The
// waiter is cleared first, or release() would also put it down for a wait of its own.
void Scheduler::finish(uint32_t i) {
    const uint32_t waiter = m_slots[i].waiter;
    const uint32_t waiterGeneration = m_slots[i].waiterGeneration;
    m_slots[i].waiter = 0;
    release(i);
    if (stillWaiting(waiter, waiterGeneration)) run(waiter);
}

// A running routine does not count as waiting: a parent inside startChild() already has kind
// Routine but has not suspended, and must not be resumed from within itself.
bool Scheduler::stillWaiting(uint32_t waiter, uint32_t generation) const {
    if (waiter == 0 || waiter >= m_slots.size()) return false;
    const Slot& w = m_slots[waiter];
    return w.inUse && w.generation == generation && w.kind == WaitKind::Routine && !w.running && !w.cancelled;
}

// The bookkeeping comes before destroy(), which runs the destructors of the routine's locals;
// these may call the scheduler again and move m_slots, so s is not used after it.
void Scheduler::release(uint32_t i) {
    Slot& s = m_slots[i];
    if (!s.inUse) return;
    Routine::Handle h = s.h;
    const uint32_t waiter = s.waiter;
    const uint32_t waiterGeneration = s.waiterGeneration;
    s.h = {};
    s.inUse = false;
    s.cancelled = false;
    s.running = false;
    s.waiter = 0;
    ++s.generation;
    m_free.push_back(i);
    --m_live;
    m_needsCompact = true;
    if (h) h.destroy();
    // A routine waiting on a stopped one carries on as if it had ended.
    if (stillWaiting(waiter, waiterGeneration))
        m_slots[waiter].kind = WaitKind::NextFrame, m_slots[waiter].frame = Time::frameCount - 1, m_polled = true;
}

void Scheduler::cancel(uint32_t i) {
    Slot& s = m_slots[i];
    if (!s.inUse || s.cancelled) return;
    if (s.running) {
        s.cancelled = true; // destroyed once it suspends
        return;
    }
    release(i);
}

// Child routines are caught too, since startChild() gives them their parent's owner and component.
void Scheduler::stopAllOf(const GameObject& go) {
    ObjectHandle h = go.handle();
    for (uint32_t i = 1; i < m_slots.size(); ++i)
        if (m_slots[i].inUse && m_slots[i].owner == h) cancel(i);
}

void Scheduler::stopAllOf(const Component& c) {
    ObjectHandle h = c.handle();
    for (uint32_t i = 1; i < m_slots.size(); ++i)
        if (m_slots[i].inUse && m_slots[i].component == h) cancel(i);
}

void Scheduler::stop(RoutineHandle h) {
    if (!isDone(h.slot(), h.generation())) cancel(h.slot());
}

// The passes resume a slot only if its frame number is below the current one, so a wait of 0
// seconds still lasts until a later frame. End-of-frame waits use this to choose their frame: in
// frame 10, one made before the end pass stores 9 and is due in that pass, while one made during
// it stores 10 and is held until frame 11.
void Scheduler::suspendOn(uint32_t i, WaitKind kind, double seconds) {
    Slot& s = m_slots[i];
    s.kind = kind;
    s.frame = Time::frameCount;
    if (kind == WaitKind::GameSeconds) s.until = Time::time + seconds;
    else if (kind == WaitKind::RealSeconds) s.until = Time::playRealtime + seconds;
    else if (kind == WaitKind::EndOfFrame && m_inEndOfFrame) s.frame = Time::frameCount; // next frame's end
    else if (kind == WaitKind::EndOfFrame) s.frame = Time::frameCount - 1;               // this frame's end
    noteWait(s);
}

// Widens what the next pass must look at. A routine with awaited 0 needs no flag, as its target
// wakes it through finish() or release().
void Scheduler::noteWait(const Slot& s) {
    switch (s.kind) {
    case WaitKind::None: break;
    case WaitKind::GameSeconds: m_firstGameDue = std::min(m_firstGameDue, s.until); break;
    case WaitKind::RealSeconds: m_firstRealDue = std::min(m_firstRealDue, s.until); break;
    case WaitKind::EndOfFrame: m_endOfFrame = true; break;
    case WaitKind::Routine:
        if (s.awaited != 0) m_polled = true;
        break;
    default: m_polled = true; break;
    }
}


// Returns whether the parent has to suspend. The parent is still marked running during run(c), so
// a child that ends at once does not resume it; the false result lets it go on instead.
bool Scheduler::startChild(Routine child, uint32_t parentSlot) {
    if (!child.valid()) return false;
    Slot& p = m_slots[parentSlot];
    // The handles are passed by value, so they are copied before allocate() can move m_slots; p
    // must not be used below this line.
    uint32_t c = allocate(child.release(), p.owner, p.component);
    m_slots[parentSlot].kind = WaitKind::Routine;
    m_slots[parentSlot].awaited = 0;
    m_slots[c].waiter = parentSlot;
    m_slots[c].waiterGeneration = m_slots[parentSlot].generation;
    uint32_t gen = m_slots[c].generation;
    run(c);
    // Still running: the parent waits. Ended at once: the parent goes on without suspending.
    if (m_slots[c].inUse && m_slots[c].generation == gen) return true;
    m_slots[parentSlot].kind = WaitKind::None;
    return false;
}

// A slot has room for one waiter. If that waiter has since been stopped or moved on, it fails
// stillWaiting() and this routine takes its place.
void Scheduler::waitFor(uint32_t slot, uint32_t target, uint32_t targetGeneration) {
    Slot& s = m_slots[slot];
    s.kind = WaitKind::Routine;
    if (stillWaiting(m_slots[target].waiter, m_slots[target].waiterGeneration)) {
        // The target already wakes another routine when it ends; this one looks each frame.
        s.awaited = target;
        s.awaitedGeneration = targetGeneration;
        s.frame = Time::frameCount - 1;
        m_polled = true;
        return;
    }
    s.awaited = 0;
    m_slots[target].waiter = slot;
    m_slots[target].waiterGeneration = s.generation;
}

// The early exit allows the same 1e-9 seconds of rounding as the checks in the loop, so it cannot
// skip a timed wait that the loop would find due.
void Scheduler::resumeFramePhase() {
    if (!m_polled && Time::time < m_firstGameDue - 1e-9 && Time::playRealtime < m_firstRealDue - 1e-9) {
        if (m_needsCompact) compact();
        return; // nothing can be due
    }
    const int64_t frame = Time::frameCount;
    // The pass counts again what may be due as it goes: a routine left waiting is noted here, a
    // resumed one notes its next wait itself when it suspends.
    m_polled = m_endOfFrame = false;
    m_firstGameDue = m_firstRealDue = std::numeric_limits<double>::infinity();
    // Goes by index and reads the size each time, because resumed routines can append to m_order.
    for (size_t k = 0; k < m_order.size(); ++k) {
        uint32_t i = m_order[k];
        Slot& s = m_slots[i];
        if (!s.inUse || s.cancelled) continue;
        bool due = false;
        if (!s.running && s.frame < frame) {
            switch (s.kind) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::GameSeconds: due = Time::time >= s.until - 1e-9; break;
            case WaitKind::RealSeconds: due = Time::playRealtime >= s.until - 1e-9; break;
            case WaitKind::Routine: due = s.awaited != 0 && isDone(s.awaited, s.awaitedGeneration); break;
            default: break;
            }
        }
        if (due) run(i);
        else noteWait(s);
    }
    // Left until the loop is over, since erasing entries would shift those that k has yet to
    // reach.
    if (m_needsCompact) compact();
}

void Scheduler::resumeEndOfFrame() {
    if (!m_endOfFrame) {
        if (m_needsCompact) compact();
        return;
    }
    const int64_t frame = Time::frameCount;
    // Makes suspendOn() put new end-of-frame waits off to the next frame. Without it, a routine
    // started during this pass could be resumed again before the pass is over.
    m_inEndOfFrame = true;
    m_endOfFrame = false; // counted again below, and by the routines that wait once more
    for (size_t k = 0; k < m_order.size(); ++k) {
        uint32_t i = m_order[k];
        Slot& s = m_slots[i];
        if (!s.inUse || s.cancelled || s.kind != WaitKind::EndOfFrame) continue;
        if (!s.running && s.frame < frame) run(i);
        else m_endOfFrame = true;
    }
    m_inEndOfFrame = false;
    if (m_needsCompact) compact();
}

void Scheduler::compact() {
    m_needsCompact = false;
    // Keeps start order; no allocation (erase in place).
    std::erase_if(m_order, [this](uint32_t i) { return !m_slots[i].inUse; });
    // A slot freed and reused in the same pass can appear twice; drop the older entry.
    if (m_order.size() > m_live) {
        // Rare: rebuild keeping the last occurrence of each slot.
        std::vector<uint8_t>& seen = m_seenScratch; // kept: this runs many times a fight
        seen.assign(m_slots.size(), 0);
        // Goes backwards to meet the newest entry of a slot first: with 1, 2, 1 in the list and
        // two live routines, the older 1 becomes 0 and 2, 1 remains. Zero can be the mark because
        // slot 0 is not handed out.
        for (size_t k = m_order.size(); k-- > 0;) {
            if (seen[m_order[k]]) m_order[k] = 0;
            else seen[m_order[k]] = 1;
        }
        std::erase(m_order, 0u);
    }
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    Scheduler::current().suspendOn(h.promise().slot, kind, seconds);
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    return Scheduler::current().startChild(std::move(child), parent.promise().slot);
}

// A target that has already ended would wake nobody, so false lets the caller go on at once.
bool Routine::HandleAwaiter::await_suspend(Handle parent) {
    if (target.done()) return false;
    Scheduler::current().waitFor(parent.promise().slot, target.slot(), target.generation());
    return true;
}

// Swallows the exception after logging it. The coroutine then goes to its final suspend point as
// after a normal return, so a routine waiting on it carries on without learning of the failure.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("A routine ended with an exception: {}", e.what());
    } catch (...) {
        log::error("A routine ended with an unknown exception");
    }
}

} // namespace engine
