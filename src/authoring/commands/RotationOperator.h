#pragma once

#include "authoring/commands/ICommand.h"

namespace Zemra::Zarar::ViewModels {
class Element;
}

namespace Zemra::Zarar::Builder::Commands::Operators {

/// Turns an element about its vertical axis as the mouse moves sideways: a drag across the whole screen width
/// to the right turns it by -300 degrees. Each update makes a fresh setter of the rotation from the angle the
/// gesture started at, so the gesture ends as one entry of the history.
class RotationOperator : public Object, public virtual Interfaces::ICommandOperator {
    PLAIN_OBJECT(RotationOperator, Object)

public:
    static constexpr float RotationStep = 300;

    void Init(Ptr<ViewModels::Element> element);

    Event<>& GetFinished() override { return Finished; }
    Ptr<Interfaces::ICommand> GetCommand() const override { return _command; }
    void Start() override;
    void Finish() override { OnFinish(); }
    void Abort() override { OnAborted(); }
    /// The arguments are not read: the live mouse position is.
    void Update(Interfaces::IOperatorUpdateArguments& arguments) override;

    Event<> Finished;
    Event<> Aborted;

protected:
    virtual void OnFinish() { Finished(); }
    virtual void OnAborted() { Aborted(); }

private:
    Weak<ViewModels::Element> _element;
    float _startElementRotation = 0;
    float _startPositionX = 0;
    Ref<Interfaces::ICommand> _command;
};

} // namespace Zemra::Zarar::Builder::Commands::Operators
