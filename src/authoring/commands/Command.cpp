/*
 * Runs a list of edits as one, forwards to execute and backwards to undo, and holds the helpers
 * that wrap a command and name its type. The checks and the walks are separate, so a caller has to
 * ask CanExecute or CanReverse before it runs the list.
 */
#include "authoring/commands/Command.h"

namespace Zemra::Zarar::Builder::Commands {

bool CompositeCommand::CanExecute() {
    // An empty list may run. A null entry makes the answer false, which matters because the walks
    // call each entry without a null check.
    return std::ranges::all_of(_commands, [](const Ref<Interfaces::ICommand>& command) {
        return command != nullptr && command->CanExecute();
    });
}

bool CompositeCommand::CanReverse() {
    return std::ranges::all_of(_commands, [](const Ref<Interfaces::ICommand>& command) {
        return command != nullptr && command->CanReverse();
    });
}

// The walks run over a copy: an item may append to the list while it runs.
void CompositeCommand::Execute() {
    for (const Ref<Interfaces::ICommand>& command : std::vector(_commands)) {
        command->Execute();
    }
}

void CompositeCommand::Reverse() {
    const std::vector commands(_commands);
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        (*it)->Reverse();
    }
}

void CompositeCommand::FinalExecute() {
    for (const Ref<Interfaces::ICommand>& command : std::vector(_commands)) {
        command->FinalExecute();
    }
}

void CompositeCommand::FinalReverse() {
    const std::vector commands(_commands);
    for (auto it = commands.rbegin(); it != commands.rend(); ++it) {
        (*it)->FinalReverse();
    }
}

void InvertCommand::Init(Interfaces::ICommand& command) {
    _command = &command;
}

std::string CommandTypeName(Interfaces::ICommand& command) {
    // The interface has no type information of its own, so the command must also be an Object; the
    // reference cast throws std::bad_cast otherwise.
    return dynamic_cast<Object&>(command).RuntimeType().GetName();
}

} // namespace Zemra::Zarar::Builder::Commands
