#pragma once

#include "kit/Kit.h"
#include "model/values/Vector2.h"
#include "model/values/Vector3.h"

namespace Zemra::Zarar::Builder::Interfaces {

/// An undoable edit. `Execute` and `Reverse` alternate on one object, starting with `Execute`; at most one of
/// the two final hooks is called, once, when the command leaves the history for good.
class ICommand {
public:
    virtual ~ICommand() = default;

    virtual bool CanExecute() = 0;
    virtual bool CanReverse() = 0;
    virtual void Execute() = 0;
    virtual void Reverse() = 0;
    /// The command can never be reversed again.
    virtual void FinalExecute() = 0;
    /// The command can never be executed again.
    virtual void FinalReverse() = 0;
};

/// What a mouse gesture reports to its operator at each step.
class IOperatorUpdateArguments {
public:
    virtual ~IOperatorUpdateArguments() = default;
};

/// Turns a whole gesture into one entry of the history: each update replaces the step before.
class ICommandOperator {
public:
    virtual ~ICommandOperator() = default;

    /// Raised when the operator has finished by itself.
    virtual Event<>& GetFinished() = 0;
    virtual Ptr<ICommand> GetCommand() const = 0;
    virtual void Start() = 0;
    virtual void Finish() = 0;
    virtual void Abort() = 0;
    virtual void Update(IOperatorUpdateArguments& arguments) = 0;
};

} // namespace Zemra::Zarar::Builder::Interfaces

namespace Zemra::Zarar::Builder::Core {

/// One step of a drag: how far the pointer went, and where it is now in screen coordinates.
class DragOperatorUpdateArguments : public Interfaces::IOperatorUpdateArguments {
public:
    Model::Vector2 Delta;
    Model::Vector3 TargetPosition;
};

} // namespace Zemra::Zarar::Builder::Core
