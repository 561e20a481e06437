#pragma once
// Timed routines: C++20 coroutines resumed by the engine between frames.
//
//     Routine delayBlockDame() { co_await waitRealSeconds(0.25f); blockdame = false; }
//     ...
//     startRoutine(delayBlockDame());
//
// A routine runs up to its first wait inside startRoutine. It belongs to the object of the
// component that started it: it stops when that object is destroyed or deactivated (not when
// the component is merely disabled) and never resumes after that. Waits:
//   waitSeconds(t)      game seconds (stretches under slow motion, never ends at time scale 0)
//   waitRealSeconds(t)  ends on the first frame whose real time >= start + t
//   nextFrame()         resumes in the routine phase of the next frame
//   endOfFrame()        resumes after this frame's render
//   co_await other()    starts another routine on the same component and waits for it to end
//   co_await handle     waits for a routine started earlier to end
// Every wait resumes on a later frame than the one it began in, except endOfFrame.
// The coroutine frame is taken from a pool at start; resuming allocates nothing.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <exception>

namespace engine {

class Scheduler;

/// Names a started routine; reads as done once it has finished or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool done() const;
    explicit operator bool() const { return !done(); }
    RoutineHandle(uint32_t s, uint32_t g) : m_slot(s), m_generation(g) {}
    uint32_t slot() const { return m_slot; }
    uint32_t generation() const { return m_generation; }

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct ChildAwaiter;
    struct HandleAwaiter {
        RoutineHandle target;
        bool await_ready() const noexcept { return target.done(); }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        /// Coroutine frames come from a pool of freed frames by size (routines are started and
        /// ended all through a fight), so starting a routine asks the heap for nothing once
        /// the pool has grown to the routines that run at the same time.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        uint32_t slot = 0; ///< scheduler slot, set when started
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        template <class A> A&& await_transform(A&& a) noexcept { return static_cast<A&&>(a); }
        ChildAwaiter await_transform(Routine&& child) noexcept;
        HandleAwaiter await_transform(RoutineHandle h) noexcept { return HandleAwaiter{h}; }
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_h(o.m_h) { o.m_h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_h) m_h.destroy();
            m_h = o.m_h;
            o.m_h = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (m_h) m_h.destroy();
    }
    /// Hands the coroutine over (the scheduler owns it from then on).
    Handle release() {
        Handle h = m_h;
        m_h = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(m_h); }

private:
    explicit Routine(Handle h) : m_h(h) {}
    Handle m_h;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) noexcept {
    return ChildAwaiter{std::move(child)};
}

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Routine };

/// Awaitable used by the wait functions below.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Game seconds (scaled by Time::timeScale).
inline WaitAwaiter waitSeconds(float s) { return {WaitKind::GameSeconds, s}; }
/// Real seconds (unaffected by the time scale).
inline WaitAwaiter waitRealSeconds(float s) { return {WaitKind::RealSeconds, s}; }
/// The routine phase of the next frame.
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0}; }
/// After this frame's render.
inline WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0}; }

} // namespace engine
