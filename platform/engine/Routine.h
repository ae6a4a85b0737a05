// Routines: C++20 coroutines that the host resumes between frames, on the main thread.
// A component starts one with startRoutine(); inside it may
//   co_await EndOfFrame{};     // after this frame has been rendered, before it is shown
//   co_await NextFrame{};      // after the next frame's update
//   co_await Seconds{0.5f};    // once 0.5 s of engine time have passed (checked after update)
//   WaitUntil w{pred}; co_await w;  // after update of the first frame where pred() is true (async results)
// The routine runs at once up to its first co_await. It ends with its owner's destruction.
#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

enum class RoutineWait { None, EndOfFrame, NextFrame, Seconds, Until };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0;                // for Seconds: the duration asked for
        std::function<bool()> condition;   // for Until
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { if (handle) handle.destroy(); }

    Handle release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

namespace routine_detail {
template <RoutineWait Kind>
struct SimpleAwait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Kind; }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

struct EndOfFrame : routine_detail::SimpleAwait<RoutineWait::EndOfFrame> {};
struct NextFrame : routine_detail::SimpleAwait<RoutineWait::NextFrame> {};

struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> until) : condition(std::move(until)) {}
    std::function<bool()> condition;

    struct Awaiter {
        WaitUntil& wait;
        bool await_ready() const { return wait.condition(); }
        void await_suspend(Routine::Handle h) {
            h.promise().wait = RoutineWait::Until;
            h.promise().condition = std::move(wait.condition);
        }
        void await_resume() const noexcept {}
    };
    // Awaited by name only (`WaitUntil saved{pred}; co_await saved;`): GCC 12 destroys the
    // temporaries of a co_await expression twice when the routine ends (the predicate's captures
    // freed twice), so a temporary wait does not compile.
    Awaiter operator co_await() & { return {*this}; }
    Awaiter operator co_await() && = delete;
};
