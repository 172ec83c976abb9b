#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Core {

/// An action that a view model exposes for widgets to bind to. Like any delegate, the action does not
/// keep its owner alive: `_closeCommand = Command::Create({this, &Popup::Close});`
class Command : public Object {
    OBJECT(Command, Object)

public:
    using Action = std::function<void(const Value& parameter)>;
    using Predicate = Delegate<bool(Command&)>;

    void Init(Action action, const Type& parameterType, Predicate canExecutePredicate = nullptr);

    /// A command that ignores its parameter.
    static Ref<Command> Create(Delegate<void()> action, Predicate canExecutePredicate = nullptr);

    /// A command whose parameter is a `T`, such as `std::string` or `Ptr<Element>`. No parameter gives the
    /// empty `T`; one of another type throws `InvalidCastException`.
    template <class T>
    static Ref<Command> Create(Delegate<void(T)> action) {
        const auto convertAndCall = [action = std::move(action)](const Value& parameter) {
            action(parameter.IsNull() ? T() : parameter.As<T>());
        };
        return Make<Command>(convertAndCall, TypeOf<T>());
    }

    const Type& GetParameterType() const { return *_parameterType; }
    void SetParameterType(const Type& type) { _parameterType = &type; }

    bool CanExecute() { return !_canExecutePredicate || _canExecutePredicate(*this); }
    /// Does not ask `CanExecute`; that is up to the binding.
    void Execute(const Value& parameter = {}) const { _action(parameter); }

private:
    Action _action;
    Predicate _canExecutePredicate;
    const Type* _parameterType = nullptr;
};

} // namespace Zemra::Zarar::Core
