#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core {

class DependencyObject;
class DependencyProperty;

/// One property of one object, or none.
struct PropertyReference {
    const DependencyObject* Object = nullptr;
    const DependencyProperty* Property = nullptr;

    bool operator==(const PropertyReference& other) const = default;
};

/// What a binding that hands a property's value on as it is keeps of the one property that it feeds, once it has found
/// that nothing else hears either of them: a change of its source then goes straight into that property. It holds while
/// `Version` is the listeners' version; only dependency objects fill it in and read it.
struct PropertyRelay {
    std::uint64_t Version = 0;
    DependencyObject* Target = nullptr;
    const DependencyProperty* TargetProperty = nullptr;
    /// Where the target keeps the property's value.
    void* TargetSlot = nullptr;
    /// Where the value that the target takes lies: the slot at the start of its chain of bindings.
    const void* Source = nullptr;
    /// The relay of the binding that was the one handler of the target's property when this was filled in, so that a
    /// change goes on along a chain of relays without a look at each target's handlers.
    const PropertyRelay* Next = nullptr;
};

/// One change of one property.
struct DependencyPropertyChangedEventArgs {
    const DependencyProperty& Property;
    Value OldValue;
    Value NewValue;
};

namespace PropertyCalls {

using Kit::Detail::ArgumentFrom;
using Kit::Detail::TypeList;
using Change = DependencyPropertyChangedEventArgs;

template <class F>
struct ParametersOf : ParametersOf<decltype(&F::operator())> {};
template <class R, class... Args>
struct ParametersOf<R (*)(Args...)> : TypeList<Args...> {};
template <class R, class C, class... Args>
struct ParametersOf<R (C::*)(Args...)> : TypeList<Args...> {};
template <class R, class C, class... Args>
struct ParametersOf<R (C::*)(Args...) const> : TypeList<Args...> {};

template <class Call>
decltype(auto) WithValues(Call call, TypeList<>, const Value&, const Value&) {
    return call();
}

template <class Call, class New>
decltype(auto) WithValues(Call call, TypeList<New>, const Value&, const Value& newValue) {
    return call(ArgumentFrom<New>(newValue));
}

template <class Call, class Old, class New>
decltype(auto) WithValues(Call call, TypeList<Old, New>, const Value& oldValue, const Value& newValue) {
    return call(ArgumentFrom<Old>(oldValue), ArgumentFrom<New>(newValue));
}

/// Calls a change handler with the arguments that it asks for.
template <class Call, class... Parameters>
void Handle(Call call, TypeList<Parameters...> parameters, DependencyObject& sender, const Change& change) {
    if constexpr (!(std::is_same_v<Parameters, const Change&> || ...)) {
        WithValues(call, parameters, change.OldValue, change.NewValue);
    } else if constexpr (sizeof...(Parameters) == 1) {
        call(change);
    } else {
        call(sender, change);
    }
}

template <class Class, class Method>
auto Bound(Class& object, Method method) {
    return [&object, method](auto&&... arguments) -> decltype(auto) {
        return (object.*method)(std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace PropertyCalls

/// A comparable handler of property changes: `{this, &Lamp::OnChanged}` or `{this, [this] { ... }}`. It takes
/// `()`, `(T newValue)`, `(T oldValue, T newValue)`, the event arguments, or the sender and the event arguments.
class DependencyPropertyChangedEventHandler
    : public Delegate<void(DependencyObject&, const DependencyPropertyChangedEventArgs&)> {
    using Change = DependencyPropertyChangedEventArgs;

public:
    DependencyPropertyChangedEventHandler() = default;
    DependencyPropertyChangedEventHandler(const Delegate& handler) : Delegate(handler) {}

    template <class Owner, class Method, class Class>
    DependencyPropertyChangedEventHandler(Owner&& owner, Method Class::* method)
        : Delegate(owner, method, MethodAdapter()) {}

    template <class Owner, class Lambda>
        requires std::is_class_v<Lambda>
    DependencyPropertyChangedEventHandler(Owner&& owner, Lambda lambda)
        : Delegate(owner, [lambda = std::move(lambda)](DependencyObject& sender, const Change& change) mutable {
              PropertyCalls::Handle<Lambda&>(lambda, PropertyCalls::ParametersOf<Lambda>(), sender, change);
          }) {}

private:
    struct MethodAdapter {
        template <class Class, class Method>
        void operator()(Class& object, Method method, DependencyObject& sender, const Change& change) const {
            PropertyCalls::Handle(PropertyCalls::Bound(object, method), PropertyCalls::ParametersOf<Method>(), sender,
                                  change);
        }
    };
};

/// Decides what one object stores in place of a new value: `{this, &Lamp::CoerceBrightness}`. It takes
/// `(T newValue)` or `(T oldValue, T newValue)` and returns a T.
class DependencyPropertyCoerceCallback : public Delegate<Value(const Value& oldValue, const Value& newValue)> {
public:
    DependencyPropertyCoerceCallback() = default;

    template <class Owner, class Method, class Class>
    DependencyPropertyCoerceCallback(Owner&& owner, Method Class::* method)
        : Delegate(owner, method, MethodAdapter()) {}

    template <class Owner, class Lambda>
        requires std::is_class_v<Lambda>
    DependencyPropertyCoerceCallback(Owner&& owner, Lambda lambda)
        : Delegate(owner, [lambda = std::move(lambda)](const Value& oldValue, const Value& newValue) mutable -> Value {
              return PropertyCalls::WithValues<Lambda&>(lambda, PropertyCalls::ParametersOf<Lambda>(), oldValue,
                                                        newValue);
          }) {}

private:
    struct MethodAdapter {
        template <class Class, class Method>
        Value operator()(Class& object, Method method, const Value& oldValue, const Value& newValue) const {
            return PropertyCalls::WithValues(PropertyCalls::Bound(object, method),
                                             PropertyCalls::ParametersOf<Method>(), oldValue, newValue);
        }
    };
};

/// A callback of a whole class, as given in a property's definition: a method of the object whose property
/// changes, a static function or a lambda without captures. Its parameters are those of the per-object forms.
template <class Result>
class ClassCallback {
    using Change = DependencyPropertyChangedEventArgs;

public:
    ClassCallback() = default;

    template <class Method, class Class>
    ClassCallback(Method Class::* method) : _callee(method) {
        _call = [](const Kit::Detail::Accessor& callee, DependencyObject& object, const Change& change) {
            return Call(PropertyCalls::Bound(static_cast<Class&>(object), callee.Load<Method Class::*>()),
                        PropertyCalls::ParametersOf<Method Class::*>(), object, change);
        };
    }

    template <class F>
        requires std::is_function_v<std::remove_pointer_t<F>> || std::is_empty_v<F>
    ClassCallback(F function) : _callee(function) {
        _call = [](const Kit::Detail::Accessor& callee, DependencyObject& object, const Change& change) {
            return Call(callee.Load<F>(), PropertyCalls::ParametersOf<F>(), object, change);
        };
    }

    explicit operator bool() const { return _call != nullptr; }
    Result operator()(DependencyObject& object, const Change& change) const { return _call(_callee, object, change); }

private:
    template <class F, class... Parameters>
    static Result Call(F call, PropertyCalls::TypeList<Parameters...> parameters, DependencyObject& object,
                       const Change& change) {
        if constexpr (std::is_void_v<Result>) {
            PropertyCalls::Handle(call, parameters, object, change);
        } else {
            return PropertyCalls::WithValues(call, parameters, change.OldValue, change.NewValue);
        }
    }

    Kit::Detail::Accessor _callee;
    Result (*_call)(const Kit::Detail::Accessor&, DependencyObject&, const Change&) = nullptr;
};

/// Gives the value that `target` inherits from `source`.
using DependencyPropertyInheritanceCoerceCallback = Value (*)(DependencyObject& source, DependencyObject& target,
                                                              const DependencyProperty& property, const Value& value);

/// Applied to every value that is read or published; the stored value stays as it is.
using ReadConverter = Value (*)(const DependencyObject& object, const Value& value);

namespace Converters {

/// Reads a text in the learner's language.
Value TextLocalizationConverter(const DependencyObject& object, const Value& value);

/// Reads a text as the engine's text preparer shows it.
Value TextPreparationForDisplayConverter(const DependencyObject& object, const Value& value);

} // namespace Converters

} // namespace Zemra::Zarar::Core
