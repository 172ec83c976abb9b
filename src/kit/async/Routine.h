#pragma once

#include <coroutine>
#include <exception>
#include <string_view>

#include "kit/object/TypeBuilder.h"
#include "kit/object/Value.h"

namespace Kit {

/// Something that finishes later. A routine that yields it goes on once it is done.
class AsyncOperation : public Object {
    PLAIN_OBJECT(AsyncOperation, Object)

public:
    virtual bool IsDone() const = 0;
    /// From 0 to 1.
    virtual float GetProgress() const { return IsDone() ? 1.0f : 0.0f; }
};

inline constexpr std::nullptr_t NextFrame = nullptr;
struct WaitForSeconds {
    float Seconds;
};
struct WaitForFixedUpdate {};
struct WaitForEndOfFrame {};

enum class YieldKind : uint8_t { Nothing, Seconds, FixedUpdate, EndOfFrame, Operation, Routine, Value };

class Routine;

/// What a routine yielded last, which tells its scheduler when to go on.
struct Yield {
    Yield() = default;
    Yield(std::nullptr_t) {}
    Yield(WaitForSeconds wait) : Kind(YieldKind::Seconds), Seconds(wait.Seconds) {}
    Yield(WaitForFixedUpdate) : Kind(YieldKind::FixedUpdate) {}
    Yield(WaitForEndOfFrame) : Kind(YieldKind::EndOfFrame) {}
    Yield(const Routine& nested);
    /// An AsyncOperation, or a value for whoever steps the routine by hand.
    template <class T>
        requires std::is_constructible_v<Value, const T&>
    Yield(const T& value) : Payload(value) {
        Classify();
    }

    Routine GetRoutine() const;
    AsyncOperation& GetOperation() const { return Payload.As<AsyncOperation&>(); }

    YieldKind Kind = YieldKind::Nothing;
    float Seconds = 0;
    Value Payload;

private:
    void Classify();
};

namespace Detail {

/// A coroutine's frame together with the object it belongs to.
class CoroutineFrame {
public:
    CoroutineFrame() = default;
    CoroutineFrame(const CoroutineFrame&) = delete;
    ~CoroutineFrame() { Stop(); }

    void Attach(std::coroutine_handle<> handle, const Object* owner);
    Ptr<Object> GetOwner() const { return _owner.Get(); }
    bool IsFinished() const { return !_handle || _isStopped || (_hasOwner && !_owner.Get()); }
    bool IsRunning() const { return _isRunning; }
    /// Whether it ran to its end rather than being stopped.
    bool HasReturned() const { return _hasReturned; }

    /// Runs to the next suspension, and tells whether there is more to run.
    bool Resume();
    /// Destroys the locals: at once, or when the step in progress ends.
    void Stop();

private:
    std::coroutine_handle<> _handle;
    WeakShare _owner;
    bool _hasOwner = false;
    bool _isRunning = false;
    bool _isStopped = false;
    bool _hasReturned = false;
};

inline const Object* OwnerAmong() {
    return nullptr;
}

template <class First, class... More>
const Object* OwnerAmong(First& first, More&...) {
    if constexpr (std::is_base_of_v<Object, First>) {
        return &first;
    } else {
        return nullptr;
    }
}

template <class T>
inline constexpr bool IsOwnedArgument = !std::is_reference_v<T> && !std::is_same_v<T, std::string_view>;
template <class T>
inline constexpr bool IsOwnedArgument<Ptr<T>> = false;

template <class... Parameters>
inline constexpr bool AreSafeToSuspend = true;
template <class First, class... More>
inline constexpr bool AreSafeToSuspend<First, More...> = IsOwnedArgument<First> && (IsOwnedArgument<More> && ...);
template <class First, class... More>
inline constexpr bool AreSafeToSuspend<First&, More...> =
    (std::is_base_of_v<Object, First> || std::is_empty_v<First>) && (IsOwnedArgument<More> && ...);

class RoutineState : public Object {
    PLAIN_OBJECT(RoutineState, Object)

public:
    CoroutineFrame Frame;
    Yield Current;
    std::exception_ptr Failure;
};

} // namespace Detail

/// A function that runs in steps: it does nothing until a scheduler starts it, and pauses at each `co_yield`.
/// The object whose method it is (or a first parameter `T& owner`) owns it: when that is gone, so is the routine.
/// All other parameters are held by value. Copies of a Routine are handles to the same run.
class [[nodiscard]] Routine {
public:
    class Promise {
    public:
        template <class... Parameters>
        explicit Promise(Parameters&... parameters) : _owner(Detail::OwnerAmong(parameters...)) {}

        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Yield yield);
        void return_void() {}
        void unhandled_exception() { _state->Failure = std::current_exception(); }

    private:
        const Object* _owner;
        Detail::RoutineState* _state = nullptr;
    };

    Routine() = default;
    Routine(std::nullptr_t) {}

    /// Runs one step and tells whether the routine yielded. A failure ends the routine and is thrown here.
    bool MoveNext() const;
    const Yield& GetCurrent() const { return _state->Current; }
    /// Ends the routine where it stands; one that stops itself runs on to its next yield.
    void Stop() const;
    /// True also for an empty handle, after Stop and once the owner is gone.
    bool IsFinished() const { return !_state || _state->Frame.IsFinished(); }
    /// Whether a step is in progress further up the stack.
    bool IsStepping() const { return _state && _state->Frame.IsRunning(); }
    Ptr<Object> GetOwner() const { return _state->Frame.GetOwner(); }
    /// The identity of the run, for use as a key.
    uint64_t GetSerial() const { return _state->GetSerial(); }

    /// Whether this is a handle to a routine at all, finished or not.
    explicit operator bool() const { return static_cast<bool>(_state); }
    bool operator==(const Routine& other) const { return _state == other._state; }

private:
    friend struct Yield;

    Ref<Detail::RoutineState> _state;
};

} // namespace Kit

template <class... Parameters>
struct std::coroutine_traits<Kit::Routine, Parameters...> {
    static_assert(Kit::Detail::AreSafeToSuspend<Parameters...>,
                  "A routine is a method of an Object or a free function, never a capturing lambda, and takes its "
                  "parameters by value: Ref or Weak instead of Ptr or a reference, std::string instead of a view.");
    using promise_type = Kit::Routine::Promise;
};
