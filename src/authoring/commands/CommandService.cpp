/*
 * Runs edits and moves them between two histories: DoExecute pushes onto the executed stack,
 * DoReverse pops from there and pushes onto the reversed one. Each public edit call first aborts a
 * running operator, so that its provisional command is off the history before anything else
 * changes. An operator's step is replaced by reversing it, updating the operator and executing
 * again. The remote service at the end forwards the tool's undo and redo to the builder's command
 * service.
 */
#include "authoring/commands/CommandService.h"

#include "authoring/commands/Command.h"
#include "authoring/protocol/BuilderException.h"
#include "authoring/services/PlaceholderService.h"
#include "authoring/services/WorkFlowService.h"
#include "foundation/logging/DebugHelper.h"

namespace Zemra::Zarar::Builder::Services {

using Zarar::Core::Exceptions::PlatformException;

// Write-protected, so this class changes it through SetProtected.
const Property<Ref<Interfaces::ICommandOperator>> CommandService::CurrentOperatorProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected}};

void CommandService::Describe(TypeBuilder<CommandService>& type) {
    type.Property("CurrentOperator", CurrentOperatorProperty)
        .Member("StackCapacity", &CommandService::GetStackCapacity)
        .Member("LastExecutedCommand", &CommandService::GetLastExecutedCommand);
}

void CommandService::Init(Interfaces::IBuilder& builder, int capacity) {
    Super::Init(builder);
    if (capacity < 1) {
        capacity = CommandsCountLimit;
    }
    _executedCommands = std::make_unique<Stack>(capacity);
    _reversedCommands = std::make_unique<Stack>(capacity);
    // An entry that leaves a stack for good gets the final hook for the state it is in:
    // FinalExecute when its edit stands, FinalReverse when it has been undone.
    _executedCommands->RemoveFromStack += {this, &CommandService::OnExecutedDropped};
    _reversedCommands->RemoveFromStack += {this, &CommandService::OnReversedDropped};
}

void CommandService::Initialize() {
    if (const Ptr<WorkFlowService> workFlow = GetBuilder().GetWorkFlowService()) {
        workFlow->AddHandler(WorkFlowService::BuilderModeProperty, {this, &CommandService::BuilderModeChangedHandler});
        // Remembered so that Destroy detaches from the same object, and held weakly, so that this
        // service does not keep it alive.
        _workFlow = workFlow;
    }
}

void CommandService::Destroy() {
    if (const Ptr<WorkFlowService> workFlow = _workFlow) {
        workFlow->RemoveHandler(WorkFlowService::BuilderModeProperty,
                                {this, &CommandService::BuilderModeChangedHandler});
    }
    _workFlow = nullptr;
}

void CommandService::Execute(Interfaces::ICommand& command) {
    // The caller passes a bare reference; this keeps the command alive until the call ends.
    const Ref<Interfaces::ICommand> held = &command;
    AbortCurrentOperator();
    DoExecute(command);
    // Comes after the run: if DoExecute throws, the redo history is still there.
    _reversedCommands->Clear();
}

void CommandService::Undo() {
    // A running gesture does not count as the step to undo. With A executed and a gesture's
    // command G on top, the abort takes back G and the code below then takes back A.
    AbortCurrentOperator();
    if (_executedCommands->GetCount() > 0) {
        DoReverse();
    }
}

void CommandService::Redo() {
    AbortCurrentOperator();
    if (_reversedCommands->GetCount() > 0) {
        const Ref<Interfaces::ICommand> command = _reversedCommands->Pop();
        // Uses DoExecute rather than Execute, which would clear the remaining redo entries. After
        // A and B are both undone, the first redo runs A and leaves B for the next.
        DoExecute(*command);
    }
}

void CommandService::StartOperator(Interfaces::ICommandOperator& commandOperator) {
    const Ref<Interfaces::ICommandOperator> held = &commandOperator;
    AbortCurrentOperator();
    // Set before Start and the first run, because ExecuteCurrentOperator finds the operator
    // through this property.
    SetProtected(CurrentOperatorProperty, &commandOperator);
    commandOperator.Start();
    ExecuteCurrentOperator();
}

void CommandService::UpdateCurrentOperator(Interfaces::IOperatorUpdateArguments& arguments) {
    const Ptr<Interfaces::ICommandOperator> current = GetCurrentOperator();
    if (!current) {
        return;
    }
    const Ref<Interfaces::ICommandOperator> held = current;
    // The old step has to be undone before Update, while the operator still holds the command as
    // it was executed. The operator must remain current through Update, since the next step reads
    // it from the property again.
    ReverseCurrentOperator();
    held->Update(arguments);
    ExecuteCurrentOperator();
}

void CommandService::FinishCurrentOperator() {
    const Ref<Interfaces::ICommandOperator> current = GetCurrentOperator();
    current->Finish();
    // The last step's command stays on the executed stack, and from here on it is an ordinary undo
    // entry.
    SetProtected(CurrentOperatorProperty, nullptr);
}

void CommandService::AbortCurrentOperator() {
    const Ref<Interfaces::ICommandOperator> current = GetCurrentOperator();
    if (!current) {
        return;
    }
    current->Abort();
    ReverseCurrentOperator();
    SetProtected(CurrentOperatorProperty, nullptr);
}

void CommandService::ExecuteCurrentOperator() {
    if (const Ptr<Interfaces::ICommand> command = GetCurrentOperator()->GetCommand()) {
        DoExecute(*command);
    }
}

void CommandService::ReverseCurrentOperator() {
    const Ptr<Interfaces::ICommand> command = GetCurrentOperator()->GetCommand();
    if (!command) {
        return;
    }
    // DoReverse pops whatever is on top, so without this check it would undo some other edit.
    if (_executedCommands->Peek() != command) {
        DebugHelper::LogWarning(LogCategory::PlatformBuilder, "Only the last executed command can be reverted");
        return;
    }
    DoReverse();
    // DoReverse has just put the discarded step among the redo entries; clearing them keeps a
    // half-done gesture from being redone.
    _reversedCommands->Clear();
}

void CommandService::Clear() {
    _reversedCommands->Clear();
    _executedCommands->Clear();
}

void CommandService::DoExecute(Interfaces::ICommand& command) {
    const Ref<Interfaces::ICommand> held = &command;
    if (!command.CanExecute()) {
        throw PlatformException("Cannot execute command of type {0}", Commands::CommandTypeName(command));
    }
    if (const Ptr<PlaceholderService> placeholders = GetBuilder().GetPlaceholderService()) {
        placeholders->RunEdit(command, [&] { command.Execute(); });
    } else {
        command.Execute();
    }
    // Pushed last, so a command that was refused or threw while running never enters the history.
    _executedCommands->Push(held);
}

void CommandService::DoReverse() {
    const Ref<Interfaces::ICommand> command = _executedCommands->Pop();
    if (!command->CanReverse()) {
        throw PlatformException("Cannot reverse command of type {0}", Commands::CommandTypeName(*command));
    }
    command->Reverse();
    // The counterpart of RunEdit in DoExecute; both are given the same command, and both are
    // skipped when there is no placeholder service.
    if (const Ptr<PlaceholderService> placeholders = GetBuilder().GetPlaceholderService()) {
        placeholders->TakeBackMarksOf(*command);
    }
    _reversedCommands->Push(command);
}

void CommandService::OnExecutedDropped(const Ref<Interfaces::ICommand>& command) {
    command->FinalExecute();
}

void CommandService::OnReversedDropped(const Ref<Interfaces::ICommand>& command) {
    command->FinalReverse();
}

void CommandService::ReleaseReferences() {
    // The stacks are absent if Init has not run. Otherwise empty ones of the same capacity take
    // their place, so the getters that read the stacks still have something to ask.
    if (_executedCommands) {
        _executedCommands = std::make_unique<Stack>(_executedCommands->GetCapacity());
        _reversedCommands = std::make_unique<Stack>(_reversedCommands->GetCapacity());
    }
    Super::ReleaseReferences();
}

} // namespace Zemra::Zarar::Builder::Services

namespace Zemra::Zarar::Builder::CommunicationServices {

void UndoRedoCommunicationService::Init(Ptr<Interfaces::IBuilder> builder) {
    _builder = builder;
}

Services::CommandService& UndoRedoCommunicationService::GetCommandService() const {
    const Ptr<Interfaces::IBuilder> builder = _builder;
    // The builder is optional and held weakly, so it is looked up on each call, and a missing one
    // is reported as an error the tool can receive.
    if (!builder || !builder->GetCommandService()) {
        throw Core::Exceptions::BuilderException("Builder is not available");
    }
    return *builder->GetCommandService();
}

void UndoRedoCommunicationService::Undo() {
    GetCommandService().Undo();
}

void UndoRedoCommunicationService::Redo() {
    GetCommandService().Redo();
}

} // namespace Zemra::Zarar::Builder::CommunicationServices
