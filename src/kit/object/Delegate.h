#pragma once

#include <atomic>
#include <cstring>

#include "kit/object/Member.h"
#include "kit/object/Object.h"

namespace Kit {

template <class Signature>
class Delegate;

namespace Detail {

/// A lambda that captures, made once for a delegate and shared by its copies, the last of which deletes it.
struct Closure {
    std::atomic<uint32_t> Count{1};
    void (*Delete)(Closure*) = nullptr;
};

template <class Lambda>
struct ClosureOf : Closure {
    explicit ClosureOf(Lambda&& lambda) : Function(std::move(lambda)) {
        Delete = [](Closure* closure) { delete static_cast<ClosureOf*>(closure); };
    }
    Lambda Function;
};

/// What a delegate calls: the bytes of a method or a function, or the place of a lambda's closure. A closure's
/// second word holds a mark that no method's bytes hold, so that copies know to share it: a method's second word
/// is its adjustment of the object's address, which never comes near it.
class CallBytes : public Accessor {
public:
    CallBytes() = default;
    using Accessor::Accessor;
    static CallBytes Of(Closure* closure) {
        CallBytes bytes;
        std::memcpy(bytes.Bytes, &closure, sizeof(closure));
        std::memcpy(bytes.Bytes + sizeof(closure), &ClosureMark, sizeof(ClosureMark));
        return bytes;
    }
    CallBytes(const CallBytes& other) : Accessor(static_cast<const Accessor&>(other)) { Retain(); }
    CallBytes(CallBytes&& other) noexcept : Accessor(static_cast<const Accessor&>(other)) {
        static_cast<Accessor&>(other) = Accessor();
    }
    CallBytes& operator=(const CallBytes& other) {
        if (this != &other) {
            other.Retain();
            Release();
            static_cast<Accessor&>(*this) = static_cast<const Accessor&>(other);
        }
        return *this;
    }
    CallBytes& operator=(CallBytes&& other) noexcept {
        if (this != &other) {
            Release();
            static_cast<Accessor&>(*this) = static_cast<const Accessor&>(other);
            static_cast<Accessor&>(other) = Accessor();
        }
        return *this;
    }
    ~CallBytes() { Release(); }

    /// Null for a method or a function.
    Closure* GetClosure() const {
        std::uintptr_t mark = 0;
        std::memcpy(&mark, Bytes + sizeof(Closure*), sizeof(mark));
        if (mark != ClosureMark) {
            return nullptr;
        }
        Closure* closure = nullptr;
        std::memcpy(&closure, Bytes, sizeof(closure));
        return closure;
    }

private:
    static constexpr std::uintptr_t ClosureMark = 0x7c10'5e00'0000'0001;
    static_assert(sizeof(Bytes) == sizeof(Closure*) + sizeof(ClosureMark));

    void Retain() const {
        if (Closure* closure = GetClosure()) {
            closure->Count.fetch_add(1, std::memory_order_relaxed);
        }
    }
    void Release() {
        if (Closure* closure = GetClosure(); closure && closure->Count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            closure->Delete(closure);
        }
    }
};

/// A share of a closure for the length of a call: the lambda may overwrite the very delegate that holds it.
class ClosureShare {
public:
    explicit ClosureShare(Closure& closure) : _closure(closure) {
        _closure.Count.fetch_add(1, std::memory_order_relaxed);
    }
    ClosureShare(const ClosureShare&) = delete;
    ~ClosureShare() {
        if (_closure.Count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            _closure.Delete(&_closure);
        }
    }

private:
    Closure& _closure;
};

/// The untyped part of a Delegate.
class DelegateCore {
public:
    /// False for an empty delegate and for one whose target is gone.
    explicit operator bool() const { return _thunk && (!_raw || _target.Get()); }
    Ptr<Object> GetTarget() const { return _target.Get(); }

    bool operator==(const DelegateCore& other) const;
    size_t GetHash() const;

    /// The caller vouches for the signature, and that the delegate is alive.
    template <class R, class... Args>
    R Call(Args... arguments) const {
        return CallOn<R, Args...>(_raw, static_cast<Args>(arguments)...);
    }

    /// The same call made on `target`, which stands for the delegate's own: a list that keeps one delegate for
    /// many targets of one method calls it on each of them.
    template <class R, class... Args>
    R CallOn(Object* target, Args... arguments) const {
        return reinterpret_cast<R (*)(const DelegateCore&, Object*, Args...)>(_thunk)(*this, target,
                                                                                      static_cast<Args>(arguments)...);
    }

    /// The link by which the target is known; null for a free function.
    const WeakShare& GetTargetShare() const { return _target; }
    /// Whether the delegate calls the same code as `other`, whatever their targets.
    bool HasSameCallAs(const DelegateCore& other) const;
    bool HasClosure() const { return _method.GetClosure() != nullptr; }
    /// The same call without a target, for a list that keeps the targets apart.
    DelegateCore WithoutTarget() const {
        DelegateCore call = *this;
        call._target = {};
        call._raw = nullptr;
        return call;
    }
    /// The hash of a delegate of this call bound through the target whose identity is given.
    size_t GetHashWith(const void* targetIdentity) const;

private:
    template <class Signature>
    friend class Kit::Delegate;
    friend class EventCore;

    using Thunk = void (*)();

    Thunk _thunk = nullptr;
    WeakShare _target;
    /// The target as it was bound, read only while `_target` says that it lives: a call need not wait for
    /// the weak link before it can reach the object.
    Object* _raw = nullptr;
    /// The method or function, or the lambda's closure.
    CallBytes _method;
};

/// How an argument is passed on to a handler: by reference, unless it is a scalar.
template <class T>
using Passed = std::conditional_t<std::is_scalar_v<T> || std::is_reference_v<T>, T, const T&>;

template <class R, class F, class... Args>
R CallWithOrWithout(F& function, Args&&... arguments) {
    if constexpr (std::is_invocable_v<F&, Args...>) {
        return static_cast<R>(function(std::forward<Args>(arguments)...));
    } else {
        static_assert(std::is_invocable_v<F&>, "A handler takes all of the arguments, or none.");
        return static_cast<R>(function());
    }
}

} // namespace Detail

/// A callback that does not keep its target alive: `{this, &Lamp::OnSwitched}` or `{this, [this] { ... }}`.
/// Once the target is gone, and while the delegate is empty, a call does nothing and gives a default result.
/// Two delegates of one target and method are equal; one made of a lambda equals only its copies.
/// A handler may take all of the arguments or none.
template <class R, class... Args>
class Delegate<R(Args...)> : public Detail::DelegateCore {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class Owner, class Method, class Class>
    Delegate(Owner&& owner, Method Class::* method) {
        Class* target = Detail::RawOf(owner);
        Bind(ObjectOf(target));
        _method = Detail::CallBytes(method);
        SetThunk(&CallMethod<Class, Method>);
    }

    /// Like the above, for a method whose parameters differ: `Adapter()(object, method, arguments...)` makes the call.
    template <class Owner, class Method, class Class, class Adapter>
    Delegate(Owner&& owner, Method Class::* method, Adapter) {
        Class* target = Detail::RawOf(owner);
        Bind(ObjectOf(target));
        _method = Detail::CallBytes(method);
        SetThunk(&CallAdapted<Class, Method, Adapter>);
    }

    template <class Owner, class Lambda>
        requires std::is_class_v<Lambda>
    Delegate(Owner&& owner, Lambda lambda) {
        Bind(ObjectOf(Detail::RawOf(owner)));
        _method = Detail::CallBytes::Of(new Detail::ClosureOf<Lambda>(std::move(lambda)));
        SetThunk([](const DelegateCore& core, Object*, Detail::Passed<Args>... arguments) -> R {
            auto& closure = static_cast<Detail::ClosureOf<Lambda>&>(*core._method.GetClosure());
            const Detail::ClosureShare share(closure);
            return Detail::CallWithOrWithout<R>(closure.Function, arguments...);
        });
    }

    /// A free function or a lambda without captures needs no owner.
    template <class F>
        requires(std::is_function_v<std::remove_pointer_t<F>> || std::is_empty_v<F>) &&
                (std::is_invocable_v<F&, Detail::Passed<Args>...> || std::is_invocable_v<F&>)
    Delegate(F function) {
        _method = Detail::CallBytes(function);
        SetThunk([](const DelegateCore& core, Object*, Detail::Passed<Args>... arguments) -> R {
            F bound = core._method.Load<F>();
            return Detail::CallWithOrWithout<R>(bound, arguments...);
        });
    }

    R operator()(Detail::Passed<Args>... arguments) const {
        if (!*this) {
            return R();
        }
        return Call<R, Detail::Passed<Args>...>(arguments...);
    }

private:
    // The thunks depend on the method alone, not on the handle that named the owner, so that two delegates of
    // one owner and method compare equal however they were made.
    template <class Class, class Method>
    static R CallMethod(const DelegateCore& core, Object* target, Detail::Passed<Args>... arguments) {
        Class& object = Detail::TargetAt<Class>(target);
        const auto bound = core._method.Load<Method Class::*>();
        if constexpr (requires { (object.*bound)(arguments...); }) {
            return static_cast<R>((object.*bound)(arguments...));
        } else {
            return static_cast<R>((object.*bound)());
        }
    }

    template <class Class, class Method, class Adapter>
    static R CallAdapted(const DelegateCore& core, Object* target, Detail::Passed<Args>... arguments) {
        return Adapter()(Detail::TargetAt<Class>(target), core._method.Load<Method Class::*>(), arguments...);
    }

    void Bind(const Object* target) {
        if (!target) {
            Detail::ThrowNullReference();
        }
        _target = Detail::WeakShare(target);
        _raw = const_cast<Object*>(target);
    }

    void SetThunk(R (*thunk)(const DelegateCore&, Object*, Detail::Passed<Args>...)) {
        _thunk = reinterpret_cast<Thunk>(thunk);
    }
};

/// The most common delegate: no arguments, no result.
using Callback = Delegate<void()>;

} // namespace Kit
