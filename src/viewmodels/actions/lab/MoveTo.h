#pragma once

#include "model/values/Vector2.h"
#include "viewmodels/actions/flow/AsyncAction.h"

namespace Zemra::Zarar::Interfaces {
class ICharacter;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// Sends the player or the assistant to an element or a position, as soon as that character is free to go.
class MoveTo : public AsyncAction {
    OBJECT(MoveTo, AsyncAction)

public:
    static const Property<bool> WaitProperty;
    static const Property<bool> InstantlyProperty;
    static const Property<Model::Vector2> PositionProperty;
    static const Property<Weak<Element>> ElementProperty;
    static const Property<Weak<Interfaces::ICharacter>> TargetCharacterProperty;

    bool GetWait() const { return Get(WaitProperty); }
    void SetWait(bool value) { Set(WaitProperty, value); }
    bool GetInstantly() const { return Get(InstantlyProperty); }
    void SetInstantly(bool value) { Set(InstantlyProperty, value); }
    Model::Vector2 GetPosition() const { return Get(PositionProperty); }
    void SetPosition(Model::Vector2 value) { Set(PositionProperty, value); }
    Ptr<Element> GetElement() const { return Get(ElementProperty); }
    void SetElement(Ptr<Element> value) { Set(ElementProperty, value); }
    Ptr<Interfaces::ICharacter> GetTargetCharacter() const { return Get(TargetCharacterProperty); }
    void SetTargetCharacter(Ptr<Interfaces::ICharacter> value) { Set(TargetCharacterProperty, value); }

    virtual Ptr<Element> GetElementToMove() const { return GetElement(); }
    /// Moves now, without waiting for a step.
    void BeginMove();

    Kind GetKind() const override { return Kind::Move; }
    void Complete() override;
    void Fail(std::exception_ptr exception) override;

protected:
    void OnLoad() override;
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override;
    bool TryResume() override;
    /// False asks for another try at the next step.
    virtual bool EnsureValidTarget() const;
    virtual void DoMove();

private:
    Interfaces::ICharacter& RequireCharacter() const;
    void OnArrived();
    void ArriveUnlessTheViewMoves();
    void StopWaitingForMove();
    void SetIsMoving(bool value);

    bool _isWaitingForMove = false;
    /// The save was taken on the learner's way: the focus manager makes that move again, and the list waits for it.
    bool _isWaitingForResumedMove = false;
};

/// Moves to the element that encloses the one in focus.
class ZoomOut : public MoveTo {
    PLAIN_OBJECT(ZoomOut, MoveTo)

public:
    Ptr<Element> GetElementToMove() const override;

protected:
    bool EnsureValidTarget() const override;
};

} // namespace Zemra::Zarar::ViewModels::Actions
