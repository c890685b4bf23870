#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; Hide(); }
//   StartCoroutine(Blink());
//
// `Task<T>` is a routine that returns a value: `int n = co_await CountBalls();`.
// A routine is dropped (its frame destroyed) when its owner is destroyed or deactivated.
// Write routines as member functions or free functions taking arguments by value: a coroutine
// lambda's captures do not live in the coroutine frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class Component;

struct WaitForSeconds {
    float seconds;  // scaled game time
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

namespace detail {

enum class WaitKind { None, NextFrame, ScaledTime, RealTime, EndOfFrame, FixedUpdate, Until, While };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;
    long long setFrame = 0;
    bool setInEndOfFrame = false;
    std::function<bool()> predicate;
};

// One started routine: the outermost coroutine and whichever nested one is running now.
struct RoutineRun {
    std::coroutine_handle<> top;
    std::coroutine_handle<> leaf;
    WaitState wait;
    std::weak_ptr<void> ownerAlive;
    Component* owner = nullptr;
    bool finished = false;
    bool running = false;
    bool cancelled = false;
    void (*destroyTop)(std::coroutine_handle<>) = nullptr;
};

WaitState MakeWait(WaitKind kind, double delay, std::function<bool()> predicate = {});
void ReportRoutineFailure(std::exception_ptr error);

struct PromiseBase {
    RoutineRun* run = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            if (p.parent) {
                if (p.run) p.run->leaf = p.parent;
                return p.parent;
            }
            if (p.run) {
                p.run->finished = true;
                if (p.error) ReportRoutineFailure(p.error);
            }
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct WaitAwaiter {
        RoutineRun* run;
        WaitState state;
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<>) noexcept {
            if (run) run->wait = std::move(state);
        }
        void await_resume() noexcept {}
    };
    WaitAwaiter await_transform(WaitForSeconds w) { return {run, MakeWait(WaitKind::ScaledTime, w.seconds)}; }
    WaitAwaiter await_transform(WaitForSecondsRealtime w) {
        return {run, MakeWait(WaitKind::RealTime, w.seconds)};
    }
    WaitAwaiter await_transform(NextFrame) { return {run, MakeWait(WaitKind::NextFrame, 0)}; }
    WaitAwaiter await_transform(WaitForEndOfFrame) { return {run, MakeWait(WaitKind::EndOfFrame, 0)}; }
    WaitAwaiter await_transform(WaitForFixedUpdate) { return {run, MakeWait(WaitKind::FixedUpdate, 0)}; }
    WaitAwaiter await_transform(WaitUntil w) {
        return {run, MakeWait(WaitKind::Until, 0, std::move(w.predicate))};
    }
    WaitAwaiter await_transform(WaitWhile w) {
        return {run, MakeWait(WaitKind::While, 0, std::move(w.predicate))};
    }
    template <class Awaitable>
    decltype(auto) await_transform(Awaitable&& a) {
        return std::forward<Awaitable>(a);
    }
};

}  // namespace detail

template <class T = void>
class Task;

namespace detail {

template <class T>
struct TaskPromise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool IsDone() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a task runs it at once, nested in the awaiting routine, and resumes the
    // awaiting routine with its result as soon as it ends.
    struct Awaiter {
        Task task;
        bool await_ready() noexcept { return !task.handle_ || task.handle_.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
            auto& child = task.handle_.promise();
            child.run = awaiting.promise().run;
            child.parent = awaiting;
            if (child.run) child.run->leaf = task.handle_;
            return task.handle_;
        }
        T await_resume() {
            auto& child = task.handle_.promise();
            if (child.error) std::rethrow_exception(child.error);
            if constexpr (!std::is_void_v<T>) return std::move(*child.value);
        }
    };
    friend Awaiter operator co_await(Task&& t) noexcept { return Awaiter{std::move(t)}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

using Routine = Task<void>;

// A started routine, as seen from outside: whether it still runs, and a way to stop it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineRun> run) : run_(std::move(run)) {}
    bool IsRunning() const {
        auto r = run_.lock();
        return r && !r->finished && !r->cancelled;
    }
    std::shared_ptr<detail::RoutineRun> lock() const { return run_.lock(); }

private:
    std::weak_ptr<detail::RoutineRun> run_;
};

}  // namespace engine
