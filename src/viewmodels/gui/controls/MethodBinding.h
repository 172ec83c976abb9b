#pragma once

#include "viewmodels/base/IViewModel.h"
#include "viewmodels/gui/Forward.h"

namespace Zemra::Zarar::Core::MarkupExtensions::Bindings {
class Binding;
}

namespace Zemra::Zarar::Helpers::Ploma {

/// The command that a path or a binding names on a context, together with its parameter. It binds on first use,
/// and throws `BindingException` when what it finds is no command.
class MethodBinding {
public:
    MethodBinding(Interfaces::IContextElement& parent, std::string path, std::optional<std::string> parameter);
    MethodBinding(const MethodBinding&) = delete;
    ~MethodBinding() { Unbind(); }

    std::vector<std::string> GetReferencedPaths() const;
    bool CanExecute();
    /// A literal parameter is converted to the type that the command takes.
    void Invoke();

    void Bind();
    void Unbind();
    void OnContextChange() { Unbind(); }

private:
    Core::Command& GetCommand();

    Weak<Interfaces::IContextElement> _parent;
    std::string _path;
    std::optional<std::string> _parameter;
    Ref<Core::MarkupExtensions::Bindings::Binding> _commandBinding;
    Ref<Core::MarkupExtensions::Bindings::Binding> _parameterBinding;
};

} // namespace Zemra::Zarar::Helpers::Ploma
