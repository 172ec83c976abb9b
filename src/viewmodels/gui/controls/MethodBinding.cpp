/*
 * Resolves a command through a binding and runs it with a bound, converted or raw parameter.
 * CanExecute and Invoke bind on demand through GetCommand, and a change of context drops the
 * bindings so that the next use resolves them again.
 */
#include "viewmodels/gui/controls/MethodBinding.h"

#include "core/bindings/Binding.h"
#include "core/bindings/BindingHelper.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "engine/IEngine.h"
#include "foundation/scheduling/Command.h"
#include "foundation/values/ParsingHelper.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers::Ploma {

MethodBinding::MethodBinding(Interfaces::IContextElement& parent, std::string path,
                             std::optional<std::string> parameter)
    : _parent(parent), _path(std::move(path)), _parameter(std::move(parameter)) {}

std::vector<std::string> MethodBinding::GetReferencedPaths() const {
    return Text::Split(_path, '.');
}

bool MethodBinding::CanExecute() {
    if (!_commandBinding) {
        return GetCommand().CanExecute(); // binds, and refuses a path that names no command
    }
    // Once bound, a value that is no command stands in nobody's way.
    const Ptr<Core::Command> command = Cast<Core::Command>(_commandBinding->GetValue());
    return !command || command->CanExecute();
}

void MethodBinding::Invoke() {
    // Must come first: it may bind, and until then the parameter binding is null even for a bound
    // parameter.
    const Core::Command& command = GetCommand();
    if (_parameterBinding) {
        command.Execute(_parameterBinding->GetValue());
    } else if (_parameter && ParsingHelper::CanParse(command.GetParameterType())) {
        command.Execute(ParsingHelper::Parse(*_parameter, command.GetParameterType()));
    } else {
        // Reached with no parameter, or with text for a type that the parser does not handle; the
        // optional is passed as it is.
        command.Execute(_parameter);
    }
}

void MethodBinding::Bind() {
    // Tears down earlier bindings, so that binding twice does not leave the old pair alive.
    Unbind();
    const auto factory = _parent->GetEngineRoot()->GetMarkupExtensionFactory();
    _commandBinding = BindingHelper::IsBindingExpression(_path) ? factory->CreateBinding(_parent, _path)
                                                                : factory->CreateBindingFromPath(_parent, _path);
    if (_parameter && BindingHelper::IsBindingExpression(*_parameter)) {
        _parameterBinding = factory->CreateBinding(_parent, *_parameter);
    }
}

void MethodBinding::Unbind() {
    // Both fields are emptied before either teardown, so a repeated call finds nothing left to do.
    for (const auto& binding : {std::exchange(_commandBinding, nullptr), std::exchange(_parameterBinding, nullptr)}) {
        if (binding) {
            binding->TearDown();
        }
    }
}

Core::Command& MethodBinding::GetCommand() {
    if (!_commandBinding) {
        Bind();
    }
    // Read anew on each call, so a command replaced on the context is picked up without binding
    // again.
    const Ptr<Core::Command> command = Cast<Core::Command>(_commandBinding->GetValue());
    if (!command) {
        throw BindingException(Model::Enums::BindingExceptionType::Error, "Failed to invoke method \"{0}\".", _path);
    }
    return *command;
}

} // namespace Zemra::Zarar::Helpers::Ploma
