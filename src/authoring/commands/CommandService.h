#pragma once

#include "authoring/commands/ICommand.h"
#include "authoring/protocol/RemoteServiceTable.h"
#include "authoring/protocol/Service.h"
#include "foundation/collections/LimitedSizeStack.h"

namespace Zemra::Zarar::Builder::Services {

/// Runs every edit of builder mode and keeps the two bounded histories for undo and redo. An interactive
/// operator turns a whole mouse gesture into one entry: each of its steps replaces the one before.
class CommandService : public Service {
    OBJECT(CommandService, Service)

public:
    static constexpr int CommandsCountLimit = 200;

    static const Property<Ref<Interfaces::ICommandOperator>> CurrentOperatorProperty;

    /// A capacity below 1 gives the default.
    void Init(Interfaces::IBuilder& builder, int capacity = CommandsCountLimit);

    void Initialize() override;
    void Destroy() override;

    Ptr<Interfaces::ICommandOperator> GetCurrentOperator() const { return Get(CurrentOperatorProperty); }
    int GetStackCapacity() const { return _executedCommands->GetCapacity(); }
    Ptr<Interfaces::ICommand> GetLastExecutedCommand() const { return _executedCommands->Peek(); }
    int GetUndoCount() const { return _executedCommands->GetCount(); }
    int GetRedoCount() const { return _reversedCommands->GetCount(); }

    void Execute(Interfaces::ICommand& command);
    void Undo();
    void Redo();

    void StartOperator(Interfaces::ICommandOperator& commandOperator);
    void UpdateCurrentOperator(Interfaces::IOperatorUpdateArguments& arguments);
    /// Expects a current operator; callers check first.
    void FinishCurrentOperator();
    void AbortCurrentOperator();

    /// Empties both histories, each entry getting its final hook. Runs on every change of the builder mode.
    void Clear();
    void BuilderModeChangedHandler() { Clear(); }

    void ReleaseReferences() override;

private:
    using Stack = Zarar::Core::LimitedSizeStack<Ref<Interfaces::ICommand>>;

    void ExecuteCurrentOperator();
    void ReverseCurrentOperator();
    void DoExecute(Interfaces::ICommand& command);
    void DoReverse();
    void OnExecutedDropped(const Ref<Interfaces::ICommand>& command);
    void OnReversedDropped(const Ref<Interfaces::ICommand>& command);

    Weak<WorkFlowService> _workFlow;
    std::unique_ptr<Stack> _executedCommands;
    std::unique_ptr<Stack> _reversedCommands;
};

} // namespace Zemra::Zarar::Builder::Services

namespace Zemra::Zarar::Builder::CommunicationServices {

/// "UndoRedo": the tool's undo and redo.
class UndoRedoCommunicationService : public Object, public virtual Interfaces::ICommunicationService {
    PLAIN_OBJECT(UndoRedoCommunicationService, Object)

public:
    void Init(Ptr<Interfaces::IBuilder> builder);

    void Undo();
    void Redo();

private:
    Services::CommandService& GetCommandService() const;

    Weak<Interfaces::IBuilder> _builder;
};

} // namespace Zemra::Zarar::Builder::CommunicationServices
