/*
 * Sets up a command's action, parameter type and optional predicate, and registers the members
 * that can be reached by name.
 */
#include "foundation/scheduling/Command.h"

namespace Zemra::Zarar::Core {

void Command::Describe(TypeBuilder<Command>& type) {
    type.Member("CanExecute", &Command::CanExecute)
        .Member("ParameterType", &Command::GetParameterType, &Command::SetParameterType)
        .Method("Execute", &Command::Execute);
}

void Command::Init(Action action, const Type& parameterType, Predicate canExecutePredicate) {
    Super::Init();
    // `Execute` calls the action unchecked, so an empty one is refused here.
    if (!action) {
        throw ArgumentNullException("action");
    }
    _action = std::move(action);
    // Only the address is kept, so the type must outlive the command.
    _parameterType = &parameterType;
    _canExecutePredicate = std::move(canExecutePredicate);
}

Ref<Command> Command::Create(Delegate<void()> action, Predicate canExecutePredicate) {
    const auto ignoreParameter = [action = std::move(action)](const Value&) { action(); };
    return Make<Command>(ignoreParameter, TypeOf<Object>(), std::move(canExecutePredicate));
}

} // namespace Zemra::Zarar::Core
