#pragma once

#include <map>

#include "views/scene/elements/ElementView.h"

namespace Zemra::Zarar::ViewModels {
class Assistant;
}

namespace Zemra::Zarar::Components {
class CharacterNavigator;
}

namespace Zemra::Zarar::Views {

/// The lab's assistant. A navigator walks or flies its object where it is sent, a tween turns it to look at places,
/// its eyes follow the learner, and an autonomous assistant keeps itself where the learner can see it.
class AssistantView : public ElementView {
    PLAIN_OBJECT(AssistantView, ElementView)

public:
    /// A look position beyond this in every direction is no place to look at.
    static constexpr float ValidPositionToLookAt = 1000;
    /// The circle around the player's camera on which standing points are sought.
    static constexpr float DistanceFromPlayer = 2;
    static constexpr float MinimumDistanceFromPlayer = 1.25f;
    static constexpr float NavMeshSampleDistance = 2.5f;
    static constexpr float LookTime = 0.4f;

    void Init(ViewModels::Assistant& viewModel, Ptr<IView> parent);

    ViewModels::Assistant& GetAssistant() const;
    bool IsAutonomous() const;
    bool IsLookingAtPlayer() const;
    Ptr<Components::CharacterNavigator> GetCharacterNavigator() const { return _characterNavigator; }

    void Show() override;
    void Hide() override;

    /// A standing point from which the assistant and the player's camera see each other, if there is one.
    std::optional<Kelvo::Vector3> FindVisiblePosition();
    /// The point `steps` angular steps from the resting direction if its neighbours `delta` steps away on both sides
    /// are recorded, visible and apart.
    static std::optional<Kelvo::Vector3> FindClearlyVisiblePosition(int steps, int delta,
                                                                    const std::map<int, Kelvo::Vector3>& visible);
    static bool IsValidPositionToLookAt(Kelvo::Vector3 position);
    void FollowPlayer(bool forceMoving);
    void LookToPlayer();
    void MoveTo(Kelvo::Vector3 destination, const Callback& onComplete);
    void RotateToLookDirection();

private:
    int GetAreaMask() const;
    float GetAngularStep() const;
    void SetupCharacterNavigator();
    Routine FollowPlayerEnumerator();
    Routine DelayLookingAtPlayer();
    /// Whether the hit transform is the view's object or lies below it.
    static bool IsHittingViewable(Ptr<Kelvo::Transform> hit, Ptr<ViewableView> view);
    Ptr<ViewableView> GetPlayerView() const;

    void MoveDestinationPropertyOnChange();
    void LookToPositionChangedHandler();
    void IsLookingAtPlayerChangedHandler(bool isLookingAtPlayer);
    void FocusedObjectChangedHandler();

    Weak<Components::CharacterNavigator> _characterNavigator;
    Routine _followRoutine;
};

} // namespace Zemra::Zarar::Views
