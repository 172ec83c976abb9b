#pragma once

#include <functional>
#include <optional>

#include "model/Enums.h"
#include "platform/math/Geometry.h"
#include "views/scene/placeholders/PlaceholderView.h"

namespace Kelvo {
class Tween;
class UIPanel;
} // namespace Kelvo

namespace Zemra::Zarar::Components {
class HandFollowGvrController;
}

namespace Zemra::Zarar::Interfaces {
class IHandController;
}

namespace Zemra::Zarar::Views {

class PlayerView;

/// One of the player's hands. It connects the hand's object with its controller, which does the animating, and
/// itself raises and lowers the tablet.
class HandView : public PlaceholderView {
    PLAIN_OBJECT(HandView, PlaceholderView)

public:
    static constexpr float KivtabTweenDuration = 0.65f;

    /// A pose of the hand: where it is in the world, and its local Euler angles.
    struct PositionAndAngle {
        Kelvo::Vector3 Position;
        Kelvo::Vector3 Angle;
    };

    void Init(ViewModels::Hand& viewModel, Ptr<IView> parent);

    ViewModels::Hand& GetHand() const;
    /// Null until the hand is shown.
    Ptr<Interfaces::IHandController> GetHandController() const { return _handController; }
    void SetHandController(Ptr<Interfaces::IHandController> controller) { _handController = controller; }
    HandView& GetOppositeHandView() const;

    // Requests for the controller; see `IHandController`.

    void PickupObject(Ptr<Kelvo::GameObject> target, const Callback& onPickup, const Callback& onPickupDone);
    void DropCurrentObject(Ptr<Kelvo::GameObject> toGameObject, bool isTrashing, const Callback& onDropped,
                           const Callback& onDropDone);
    void PourContent(Ptr<Kelvo::GameObject> targetObject, Ptr<HandView> targetHandView, const Callback& onPour,
                     const Callback& onPourDone);
    void PrepareToPourContent(Ptr<Kelvo::GameObject> targetObject, const Callback& onReadyToPour,
                              const Callback& onPourDone);
    void MoveToObject(Ptr<Kelvo::GameObject> target, const std::string& stateName, float repeatCount,
                      const Callback& onMoveDone);
    void ReverseHand(const Callback& onReversed);
    /// Makes again a way back to rest that a save broke into, from where the hand had set out.
    void ReturnFrom(const std::string& from, const Callback& onReturned);
    std::string DescribeWayBackFromHere() const;
    void CancelHandAnimation(const Callback& onFinish);
    void StartFollowingMouse(Ptr<Kelvo::GameObject> currentElement, Kelvo::Vector3 mousePosition);

    /// Places the hand for how far the tablet is raised. Does nothing unless it holds the tablet.
    void UpdateKivtabPosition(Kelvo::Camera& camera, bool isLookingCloser);

    // On a headset both poses of the tablet orbit the eye.

    PositionAndAngle GetActivatedKivtabPositionAndAngle(Kelvo::GameObject& kivtab, bool isLookingCloser);
    PositionAndAngle GetDeactivatedKivtabPositionAndAngle(Kelvo::GameObject& kivtab);
    /// The pose that puts the tablet `distanceFromEye` from the eye, `angleX` below and `angleY` beside its line.
    PositionAndAngle OrbitKivtabAroundEye(Kelvo::GameObject& kivtab, float distanceFromEye, float angleX, float angleY);
    /// From 0, resting, to 1, enlarged.
    float GetKivtabPositionState() const { return _kivtabPositionState; }

    void Show() override;
    void Hide() override;
    void Destroy() override;

    /// Where the raised tablet and the hand that holds it stand in the view, as shares of its width and height.
    struct RaisedKivtab {
        Kelvo::Rect Kivtab;
        /// The hand without the tablet; none where nothing of it is drawn.
        std::optional<Kelvo::Rect> Hand;
    };
    /// Where the tablet held in this hand stands raised, measured in the window as it is now, whether it has risen
    /// yet or not; none where it is not held and shown on a screen.
    std::optional<RaisedKivtab> GetRaisedKivtab();
    /// Moves the raised tablet that far across and up the view, as shares of its width and height, in the time the
    /// view takes to turn, to make room beside it; it goes back to the setting's place as it is next raised from rest.
    void MoveRaisedKivtabAside(Kelvo::Vector2 by);
    /// The raised tablet is on its way aside.
    bool IsMovingAside() const;
    /// Where the hand and what it holds are drawn now, in pixels; none where nothing of it shows.
    std::optional<Kelvo::Rect> GetDrawnArea() const;

    /// The tablet has come to rest, raised or lowered.
    Event<> EnlargingKivtabMovementFinished;

protected:
    Ptr<Kelvo::GameObject> DoFindGameObject() override;

private:
    Ptr<Kelvo::GameObject> GetHeldObject() const;
    Kelvo::Transform& GetCenterEyeGuide();
    void UpdateVrKivtabPosition(Kelvo::GameObject& kivtab, bool isLookingCloser);
    void UpdateScreenKivtabPosition(Kelvo::Camera& camera, Kelvo::GameObject& kivtab);
    /// The panels that lie below `hand`, found again only after the tree has changed.
    const std::vector<Weak<Kelvo::UIPanel>>& GetPanelsBelow(const Kelvo::Transform& hand);
    void ConnectController();
    void PlayGesture();
    Routine PlayGestureSoon();
    void MoveKivtab();
    void FitBeforeRaising();
    /// Puts the hand where it stands with the tablet raised for as long as `measure` takes, then back.
    void InTheRaisedPose(const std::function<void(const Kelvo::Camera&)>& measure);
    void FitTheRaisedKivtab(const Kelvo::Camera& camera, Kelvo::GameObject& kivtab, Kelvo::Vector3 raisedAt);
    void HoldKivtabClicks();
    void ReleaseKivtabClicks();
    void OnKivtabTweened(float state);
    void OnKivtabTweenDone();
    void OnMovedAside(float share);
    void OnFullScreenImageChanged();
    void OnCameraAnimating(Kelvo::Camera& camera);
    void OnScreenSizeChanged();
    void ApplyHandedness(Model::Enums::HandednessEnum handedness);
    Routine SettleKivtab();
    void SetUpControllerFollower();
    void OnHeldElementChanged(Ptr<ViewModels::Element> oldElement, Ptr<ViewModels::Element> newElement);
    void RefreshControllerFollower();
    void UpdateKivtabHint();
    void ChooseSkinColor();

    Weak<PlayerView> _playerView;
    Weak<Interfaces::IHandController> _handController;
    Weak<Components::HandFollowGvrController> _controllerFollower;
    Weak<Kelvo::GameObject> _handObject;
    Weak<Kelvo::GameObject> _origin;
    Weak<Kelvo::Transform> _centerEyeGuide;
    float _kivtabTarget = 0;
    bool _isShown = false;
    /// From 0, resting, to 1, enlarged.
    float _kivtabPositionState = 0;
    /// How far the raised tablet stands off the setting's place, across and up the view, to lie whole in it.
    Kelvo::Vector2 _kivtabFit;
    /// How far the raised tablet stands off the setting's place to leave room for what the view shows beside it; and
    /// while it moves there, from where to where.
    Kelvo::Vector2 _kivtabAside;
    Kelvo::Vector2 _kivtabAsideFrom;
    Kelvo::Vector2 _kivtabAsideTo;
    Weak<Kelvo::Tween> _movingAside;
    /// Where the raised tablet was last measured in the view, fitted.
    std::optional<Kelvo::Rect> _raisedKivtabArea;
    int _skinColorIndex = -1;
    bool _isLookingCloser = false;
    std::vector<Weak<Kelvo::UIPanel>> _panelsBelow;
    /// The tablet's own colliders, switched off while it moves between its poses.
    std::vector<Weak<Kelvo::Collider>> _heldKivtabColliders;
    const Kelvo::Transform* _panelsBelowOf = nullptr;
    std::optional<std::uint64_t> _panelsBelowVersion;
};

} // namespace Zemra::Zarar::Views
