#pragma once

#include "authoring/commands/Command.h"
#include "authoring/protocol/IBuilder.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "core/collections/Dictionary.h"
#include "core/properties/DependencyObject.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::Core::Templates {
class TemplateSettings;
}

namespace Zemra::Zarar::ViewModels {
class Base;
}

namespace Zemra::Zarar::Builder::Commands {

/// Instantiates a template into a target view model. Every item that the template adds is recorded as an
/// inverted deletion at the moment it appears, so that undo deletes what the template made, the last first,
/// and redo puts the very same objects back without loading the template again.
class CreateCommand : public Command {
    PLAIN_OBJECT(CreateCommand, Command)

public:
    using Variables = OrderedMap<std::string, std::string>;

    /// Without settings, a new default instance is used.
    void Init(std::string xml, std::string filePath, std::optional<Variables> variables, Ptr<IViewModel> target,
              Ptr<Zarar::Core::Templates::TemplateSettings> templateSettings = nullptr);

    bool CanExecute() override;
    bool CanReverse() override { return _instantiated; }
    /// The first run starts the instantiation, which may end frames later; later runs redo what it made.
    void Execute() override;
    void Reverse() override;
    void FinalExecute() override;
    void FinalReverse() override;

    const std::vector<Ref<Interfaces::ICommand>>& GetCommands() const { return _commands; }

private:
    void OnInstantiated(bool success, Ptr<ViewModels::Base> viewModel, std::exception_ptr exception);
    void OnDependencyInstantiated(ViewModels::Base& item);

    std::string _xml;
    std::string _filePath;
    std::optional<Variables> _variables;
    Weak<IViewModel> _target;
    Ref<Zarar::Core::Templates::TemplateSettings> _templateSettings;
    std::vector<Ref<Interfaces::ICommand>> _commands;
    bool _instantiated = false;
    bool _started = false;
};

} // namespace Zemra::Zarar::Builder::Commands

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "CreateCommand": adds content to the edited simulation, either from a template, undoably, or as small model
/// items and empty action or condition roots made directly by type, outside the history.
class CreateCommandCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(CreateCommandCommunicationService, Object)

public:
    /// What a creator makes and how.
    template <class Function>
    struct Creator {
        const Type* MadeType = nullptr;
        Function Create;
    };
    using ChildFunction =
        std::function<Ref<ViewModels::Base>(IViewModel& container, const std::vector<Kit::Value>& parameters)>;
    using RootFunction = std::function<Ref<ViewModels::Base>(ViewModels::Base& owner, const DependencyProperty&)>;

    void Init(Ptr<Interfaces::IBuilder> builder);

    /// The variables may be null, and so may the target.
    Kit::Task<Ptr<ViewModels::Base>> Create(std::string xml, std::string filePath,
                                            Ptr<Zarar::Core::Dictionary<std::string>> variables,
                                            Ptr<IViewModel> target);
    /// Not undoable. A quiz block answers with itself, holding one more quiz.
    Kit::Task<Ptr<ViewModels::Base>> CreateChildFor(Ptr<IViewModel> viewModel, Ptr<Array<Kit::Value>> parameters);
    /// Not undoable.
    Ptr<ViewModels::Base> CreateRoot(Ptr<ViewModels::Base> viewModel, const std::string& propertyName);

    bool IsChildOfType(const Type& type, Ptr<DependencyObject> dependencyObject, bool isStrict);
    bool IsPropertyChildOfType(const Type& type, Ptr<DependencyObject> dependencyObject,
                               const std::string& propertyName, bool isStrict);
    bool IsRootOfType(const Type& type, Ptr<ViewModels::Base> viewModel, const std::string& propertyName,
                      bool isStrict);

    /// Where a template goes when the tool names no target.
    Ptr<IViewModel> GetTarget();

private:
    bool IsChildTypeOfType(const Type& type, const Type& containerType, bool isStrict);
    const DependencyProperty& FindProperty(ViewModels::Base& viewModel, const std::string& propertyName);
    Interfaces::IBuilder& GetBuilder() const;
    void AddChildCreators();
    void AddRootCreators();

    Weak<Interfaces::IBuilder> _builder;
    OrderedMap<const Type*, Creator<ChildFunction>> _childCreators;
    OrderedMap<const DependencyProperty*, Creator<RootFunction>> _rootCreators;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
