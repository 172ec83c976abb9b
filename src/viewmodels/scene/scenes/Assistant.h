#pragma once

#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/ICharacter.h"

namespace Zemra::Zarar::Model {
class AssistantModel;
}

namespace Zemra::Zarar::ViewModels {

/// The lab assistant, a character that walks or flies to places and turns to the learner. Its view makes
/// the move when the destination changes, and calls `InvokeCompleteAction` on arrival.
class Assistant : public Element, public Interfaces::ICharacter {
    OBJECT(Assistant, Element)

public:
    static const Property<bool> IsMovingProperty;
    /// A point in the world, as the text of a vector.
    static const Property<std::string> LookToPositionProperty;
    static const Property<float> MovementSpeedProperty;
    /// On the parent surface; infinity while no move is pending.
    static const Property<Model::Vector2> MoveDestinationProperty;
    static const Property<bool> IsLookingAtPlayerProperty;
    /// It keeps itself in the learner's view.
    static const Property<bool> IsAutonomousProperty;
    static const Property<bool> IsFlyingProperty;

    /// The one that was made last, or null.
    static Ptr<Assistant> GetInstance();

    void Init(Model::AssistantModel& model, Ptr<IViewModel> parent);

    bool IsMoving() const override { return Get(IsMovingProperty); }
    void SetIsMoving(bool value) { Set(IsMovingProperty, value); }
    std::string GetLookToPosition() const { return Get(LookToPositionProperty); }
    void SetLookToPosition(const std::string& value) { Set(LookToPositionProperty, value); }
    float GetMovementSpeed() const { return Get(MovementSpeedProperty); }
    void SetMovementSpeed(float value) { Set(MovementSpeedProperty, value); }
    Model::Vector2 GetMoveDestination() const { return Get(MoveDestinationProperty); }
    void SetMoveDestination(Model::Vector2 value) { Set(MoveDestinationProperty, value); }
    bool IsLookingAtPlayer() const { return Get(IsLookingAtPlayerProperty); }
    void SetIsLookingAtPlayer(bool value) { Set(IsLookingAtPlayerProperty, value); }
    bool IsAutonomous() const { return Get(IsAutonomousProperty); }
    void SetIsAutonomous(bool value) { SetProtected(IsAutonomousProperty, value); }
    bool IsFlying() const { return Get(IsFlyingProperty); }
    void SetIsFlying(bool value) { SetProtected(IsFlyingProperty, value); }

    /// The present move jumps instead of walking.
    bool IsInstantMoving() const { return _isInstantMoving; }
    void SetIsInstantMoving(bool value) { _isInstantMoving = value; }

    /// To `location`, or to the element's position when that is infinite.
    void MoveTo(Ptr<Element> element, Model::Vector2 location, bool instant, const Callback& onMoveCompleted) override;
    void InvokeCompleteAction();
    /// The assistant's rig has no such gestures.
    void HeadLookTo(Model::Vector3 /*target*/) {}
    void PointTo(Model::Vector3 /*target*/) {}

    /// What runs when the present move ends.
    Callback CompleteAction;

protected:
    void OnShow() override;
    virtual void OnIsMovingChanged() { IsMovingChanged(*this); }

private:
    Model::Vector2 ChooseDestination(Ptr<Element> element, Model::Vector2 location) const;

    bool _isInstantMoving = false;
};

} // namespace Zemra::Zarar::ViewModels
