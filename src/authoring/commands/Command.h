#pragma once

#include "authoring/commands/ICommand.h"

namespace Zemra::Zarar::Builder::Commands {

/// The base of the concrete edits: the interface's operations call the class's own, which every edit defines.
class Command : public Object, public virtual Interfaces::ICommand {
    PLAIN_OBJECT(Command, Object)

public:
    bool CanExecute() override = 0;
    bool CanReverse() override = 0;
    void Execute() override = 0;
    void Reverse() override = 0;
    void FinalExecute() override = 0;
    void FinalReverse() override = 0;
};

/// Several edits that enter the history as one. All are asked before any runs; undo walks them backwards.
class CompositeCommand : public Command {
    PLAIN_OBJECT(CompositeCommand, Command)

public:
    /// Callers append to the list itself.
    std::vector<Ref<Interfaces::ICommand>>& GetCommands() { return _commands; }

    bool CanExecute() override;
    bool CanReverse() override;
    void Execute() override;
    void Reverse() override;
    void FinalExecute() override;
    void FinalReverse() override;

private:
    std::vector<Ref<Interfaces::ICommand>> _commands;
};

/// An edit with its two directions swapped, final hooks included: executing it undoes the wrapped edit.
class InvertCommand : public Object, public virtual Interfaces::ICommand {
    PLAIN_OBJECT(InvertCommand, Object)

public:
    void Init(Interfaces::ICommand& command);

    Interfaces::ICommand& GetInner() const { return *_command; }

    bool CanExecute() override { return _command->CanReverse(); }
    bool CanReverse() override { return _command->CanExecute(); }
    void Execute() override { _command->Reverse(); }
    void Reverse() override { _command->Execute(); }
    void FinalExecute() override { _command->FinalReverse(); }
    void FinalReverse() override { _command->FinalExecute(); }

private:
    Ref<Interfaces::ICommand> _command;
};

/// The type name that failure messages give for a command.
std::string CommandTypeName(Interfaces::ICommand& command);

} // namespace Zemra::Zarar::Builder::Commands
