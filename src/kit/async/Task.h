#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "kit/Exception.h"
#include "kit/async/Cancellation.h"
#include "kit/async/Routine.h"
#include "kit/object/Event.h"

namespace Kit {

template <class T = void>
class Task;

namespace Detail {

/// The untyped part of a task: its outcome, who waits for it and, for a coroutine, its frame.
class TaskState : public AsyncOperation {
public:
    bool IsDone() const override { return _isDone; }
    bool IsCanceled() const { return _isCanceled; }
    const std::exception_ptr& GetFailure() const { return _failure; }
    void ThrowUnlessSucceeded() const;

    /// Records the outcome and lets everyone who waits go on. False when the task had already ended.
    bool Finish(std::exception_ptr failure = nullptr);
    bool Cancel();
    /// Ends a task that nobody can complete any more. Waiting coroutines are dropped without being run.
    void Abandon();

    void AddWaiter(TaskState& waiter) { _waiters.emplace_back(waiter); }
    void WhenDone(const Callback& callback);

    void Attach(std::coroutine_handle<> handle, const Object* owner) { _frame.Attach(handle, owner); }
    void SetFailure(std::exception_ptr failure) { _failure = std::move(failure); }
    /// Runs the coroutine until it has to wait, and finishes the task when it returns.
    void Run();

private:
    CoroutineFrame _frame;
    std::exception_ptr _failure;
    std::vector<Ref<TaskState>> _waiters;
    Event<> _done;
    bool _isDone = false;
    bool _isCanceled = false;
};

template <class T>
class TaskStateOf : public TaskState {
public:
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<Stored> Result;
};

template <class T>
class TaskPromiseBase {
public:
    /// Takes the first step through the state, like every later one, while still inside the call.
    struct Start : std::suspend_always {
        void await_suspend(std::coroutine_handle<>) const { State->Run(); }
        TaskState* State;
    };

    Start initial_suspend() noexcept { return {{}, State}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void unhandled_exception() { State->SetFailure(std::current_exception()); }

    TaskStateOf<T>* State = nullptr;
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    void return_value(T result) { this->State->Result = std::move(result); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    void return_void() {}
};

} // namespace Detail

/// A result that comes later, on the main thread. A function that returns one may `co_await` others: it runs
/// at once up to its first wait, keeps running without anyone holding the task, and ends with its owner as a
/// Routine does. A routine can `co_yield` a task.
template <class T>
class Task {
public:
    class Promise : public Detail::TaskPromise<T> {
    public:
        template <class... Parameters>
        explicit Promise(Parameters&... parameters) : _owner(Detail::OwnerAmong(parameters...)) {}

        Task get_return_object() {
            Task task(Make<Detail::TaskStateOf<T>>());
            this->State = task._state.Get();
            this->State->Attach(std::coroutine_handle<Promise>::from_promise(*this), _owner);
            return task;
        }

    private:
        const Object* _owner;
    };

    Task() = default;
    explicit Task(Ref<Detail::TaskStateOf<T>> state) : _state(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(_state); }
    bool operator==(const Task& other) const { return _state == other._state; }
    operator Yield() const { return Yield(_state); }

    bool IsCompleted() const { return _state->IsDone(); }
    bool IsCanceled() const { return _state->IsCanceled(); }
    bool IsFaulted() const { return IsCompleted() && GetException() && !IsCanceled(); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !GetException(); }
    const std::exception_ptr& GetException() const { return _state->GetFailure(); }

    /// Throws the task's failure, or InvalidOperationException while it is still running.
    T GetResult() const {
        _state->ThrowUnlessSucceeded();
        if constexpr (!std::is_void_v<T>) {
            return *_state->Result;
        }
    }

    /// Calls back when the task has ended in any way; at once when it has.
    void WhenDone(const Delegate<void(Task)>& callback) const {
        Detail::TaskStateOf<T>* state = _state.Get();
        _state->WhenDone({state, [state, callback] { callback(Task(state)); }});
    }

    bool await_ready() const { return IsCompleted(); }
    template <class WaitingPromise>
    void await_suspend(std::coroutine_handle<WaitingPromise> waiting) const {
        _state->AddWaiter(*waiting.promise().State);
    }
    T await_resume() const { return GetResult(); }

private:
    Ref<Detail::TaskStateOf<T>> _state;
};

/// The side of a task that completes it. Copies share the task; when the last one goes without having
/// completed it, the task counts as cancelled and whoever awaits it is dropped.
template <class T = void>
class TaskSource {
public:
    Task<T> GetTask() const { return Task<T>(_shared->State); }

    /// Each of these tells whether it was the one that ended the task.
    bool SetResult(typename Detail::TaskStateOf<T>::Stored result = {}) const {
        if (_shared->State->IsDone()) {
            return false;
        }
        _shared->State->Result = std::move(result);
        return _shared->State->Finish();
    }
    bool SetException(std::exception_ptr failure) const { return _shared->State->Finish(std::move(failure)); }
    bool SetCanceled() const { return _shared->State->Cancel(); }

private:
    struct Shared {
        ~Shared() { State->Abandon(); }
        Ref<Detail::TaskStateOf<T>> State = Make<Detail::TaskStateOf<T>>();
    };

    std::shared_ptr<Shared> _shared = std::make_shared<Shared>();
};

/// Ends when all tasks have, with the failure of the first that failed.
template <class T>
Task<> WhenAll(std::vector<Task<T>> tasks) {
    std::exception_ptr firstFailure;
    for (const Task<T>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            firstFailure = firstFailure ? firstFailure : std::current_exception();
        }
    }
    if (firstFailure) {
        std::rethrow_exception(firstFailure);
    }
}

} // namespace Kit

template <class T, class... Parameters>
struct std::coroutine_traits<Kit::Task<T>, Parameters...> {
    static_assert(Kit::Detail::AreSafeToSuspend<Parameters...>,
                  "A task is a method of an Object or a free function, never a capturing lambda, and takes its "
                  "parameters by value: Ref or Weak instead of Ptr or a reference, std::string instead of a view.");
    using promise_type = typename Kit::Task<T>::Promise;
};
