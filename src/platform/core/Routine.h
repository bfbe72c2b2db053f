#pragma once
// Routines: C++20 coroutines run by a component (Component::StartRoutine).
//
//   Routine Foo::KonecCekej() {
//       co_await WaitSeconds{2.2f};   // game time; stands still at scale 0
//       co_await NextFrame{};         // the routine phase of the next frame
//       co_await EndOfFrame{};        // the end of this frame (after rendering)
//       co_await OtherRoutine();      // runs it to its end, then goes on
//   }
//
// A routine stops when its object is deactivated or destroyed, or by StopRoutine / StopAllRoutines. It
// never resumes inside a destroyed component.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace rl {

struct RoutineTask;  // scheduler entry, owned by the World

enum class RoutineWait : std::uint8_t { None, Seconds, RealSeconds, NextFrame, EndOfFrame };

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;              // the scheduler entry this coroutine runs under
        std::coroutine_handle<> continuation;     // the routine awaiting this one, if nested
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
// Records what the innermost coroutine of a task waits for.
void SetWait(RoutineTask* task, std::coroutine_handle<> leaf, RoutineWait kind, double seconds);
}

struct WaitSeconds {
    float seconds = 0;  // game time
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().task, h, RoutineWait::Seconds, seconds);
    }
    void await_resume() const noexcept {}
};

// Real (unscaled) seconds: keeps running while the game-time scale is 0.
struct WaitRealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().task, h, RoutineWait::RealSeconds, seconds);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().task, h, RoutineWait::NextFrame, 0);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::SetWait(h.promise().task, h, RoutineWait::EndOfFrame, 0);
    }
    void await_resume() const noexcept {}
};

// Identifies a started routine for StopRoutine. 0 means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace rl
