#pragma once
// Routines: C++20 coroutines that wait game seconds, real milliseconds or the
// next frame. A routine starts eagerly (it runs until its first wait); the
// component that starts it owns it, and it ends with that component.
// Parameters are taken by value (Ref<T>, numbers), never by reference, since
// the routine outlives the call that made it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until };

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double amount = 0.0;          // seconds to wait (game or real)
        std::function<bool()> until;  // for WaitUntil
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    bool Done() const { return !handle || handle.done(); }
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double amount;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().amount = amount;
    }
    void await_resume() const noexcept {}
};
struct UntilAwaiter {
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(pred);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await WaitSeconds(0.5f): resumes in the first frame whose game time is at
// least 0.5 s past the frame in which the wait began.
inline detail::WaitAwaiter WaitSeconds(double s) {
    return {WaitKind::GameSeconds, s};
}
// co_await WaitMs(500): the same in real time (the clock's).
inline detail::WaitAwaiter WaitMs(double ms) {
    return {WaitKind::RealSeconds, ms / 1000.0};
}
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}
inline detail::UntilAwaiter WaitUntil(std::function<bool()> pred) {
    return {std::move(pred)};
}

}  // namespace engine
