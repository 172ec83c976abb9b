#pragma once

#include "engine/Forward.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "views/player/hands/HeldInView.h"
#include "views/player/hands/IHandController.h"
#include "views/player/hands/ShownAsAnArm.h"

namespace Kelvo {
class Animator;
class BoxCollider;
class Tween;
} // namespace Kelvo

namespace Zemra::Zarar::ViewModels {
class Focusable;
class Placeholder;
} // namespace Zemra::Zarar::ViewModels

namespace Zemra::Zarar::Components {
class HandFollowGvrController;
}

/// The only code that moves a hand. It tweens the hand to an object and back, grips and lets go with the hand's
/// animator, takes objects into the hand, sets them down and pours them. Between requests it keeps the hand at an
/// element's hand placement while that is focused, and lights up what the hand's grabbing area touches.
class SixenseHandController : public Kelvo::Component, public virtual Zemra::Zarar::Interfaces::IHandController {
    OBJECT(SixenseHandController, Kelvo::Component)

public:
    using HandSide = Zemra::Zarar::Views::HandSide;
    using HandType = Zemra::Zarar::Model::HandType;
    using Vector3 = Kelvo::Vector3;
    using Quaternion = Kelvo::Quaternion;

    /// The names of the variant states of a grip.
    struct HandGestureVariant {
        static constexpr const char* PickUp = "PickUp";
        static constexpr const char* PickUpFromTop = "PickUpFromTop";
        static constexpr const char* Pour = "Pour";
    };

    /// The ordinary cross-fade of a gesture.
    static constexpr float CrossFadeTime = 0.15f;
    /// Beyond it a hand jumps instead of travelling.
    static constexpr float FarAwayDistance = 3;
    /// What the pour's routine yields once its approach is done.
    static constexpr int PourContentPart1Done = 1;
    /// How often the grabbing area looks for what it touches.
    static constexpr float HoverFocusInterval = 0.2f;

    /// The length of every hand tween, and of several waits.
    static float GetPickupAnimationTime();
    static void SetPickupAnimationTime(float seconds);

    // IHandController

    bool IsTriggerPressed() const override { return _isTriggerPressed; }
    bool IsTriggerUnpressed() const override { return _isTriggerUnpressed; }
    void SetIsTriggerUnpressed(bool value) override { _isTriggerUnpressed = value; }
    Ptr<Zemra::Zarar::Views::HandView> GetHandView() const override;
    void SetHandView(Ptr<Zemra::Zarar::Views::HandView> view) override;
    Ptr<Zemra::Zarar::Views::PlayerView> GetPlayerView() const override;
    void SetPlayerView(Ptr<Zemra::Zarar::Views::PlayerView> view) override;
    Ptr<Kelvo::Collider> GetPointerFingerCollider() const override;
    bool IsHoldingObject() const override { return IsAlive(_holdingObject); }
    Ptr<Kelvo::GameObject> GetHoldingObject() const override { return _holdingObject; }
    void SetHoldingObject(Ptr<Kelvo::GameObject> object) override { _holdingObject = object; }
    Kelvo::GameObject& GetSceneObject() const override { return GetGameObject(); }
    Ptr<Kelvo::Transform> GetOrigin() const override { return _origin; }
    void SetOrigin(Ptr<Kelvo::Transform> origin) override { _origin = origin; }

    void DropObject(Ptr<Kelvo::GameObject> toTarget, bool isTrashing, const Callback& onObjectDropped,
                    const Callback& onObjectDropDone) override;
    void PickupObject(Ptr<Kelvo::GameObject> target, const Callback& onPickup,
                      const Callback& onObjectPickupDone) override;
    void ReverseHand(const Callback& onReversed) override;
    void PourContent(Ptr<Kelvo::GameObject> toTarget, Ptr<IHandController> targetHand, const Callback& onObjectPoured,
                     const Callback& onObjectPouredDone) override;
    void PrepareToPourContent(Ptr<Kelvo::GameObject> toTarget, const Callback& onReadyToPour,
                              const Callback& onPourDone) override;
    void MoveToObject(Ptr<Kelvo::GameObject> target, const std::string& stateName, float repeatCount,
                      const Callback& onMoveDone) override;
    void SetHandAs(HandSide hand, HandType handType) override;
    void AnimateHandStreaking(Ptr<Kelvo::GameObject> currentElement, Vector3 mousePosition) override;
    void CancelHandAnimation(const Callback& onFinish) override;
    void SetGestureVariant(const std::string& variant, bool setAsActiveVariant, Ptr<Kelvo::GameObject> targetObject,
                           float duration, const Callback& onComplete) override;
    void ReturnFrom(const std::string& from, const Callback& onReturned) override;
    std::string DescribeWayBackFromHere() const override;
    bool HoldInTheRoom() override;

    /// Where the hand stands now and goes home to, as `ReturnFrom` reads it: its pose and home, to the last bit,
    /// whether they are the room's, and whether it targets itself.
    std::string DescribeWayBack(Vector3 home) const;

    // Moves without a state

    void MoveToObject(Ptr<Kelvo::GameObject> target, const Callback& onMoveDone);
    /// `onMoveUpdate` gets the eased progress, from 0 to 1.
    void MoveToObject(Ptr<Kelvo::GameObject> target, const Delegate<void(float)>& onMoveUpdate,
                      const Callback& onMoveDone);

    /// Pins the hand to a world pose for as long as `condition` holds.
    void StayOnTarget(std::function<bool()> condition, Vector3 targetPosition, Quaternion targetRotation);
    void TurnToMeetAPour(Quaternion rotation, SixenseHandController& pouring);
    void StopStayingOnTarget();

    /// Makes a world pose the hand's home while an element is focused, and goes there; and back.
    void ApplyCustomPosition(Vector3 position, Quaternion rotation);
    void RemoveCustomPosition();
    bool IsUsingCustomPosition() const { return _isUsingCustomPosition; }

    /// Something started or stopped touching the grabbing area.
    void OnTriggerUpdate(Kelvo::Collider& collider, bool isHovering);
    /// Lights up the candidate nearest the grabbing area, or points at a screen.
    void UpdateHandFocusedObject();
    void HandFocusScreen(Kelvo::GameObject& screen);
    void HandReleaseScreen(Kelvo::GameObject& screen);
    bool IsValidTarget(Kelvo::GameObject& object) const;
    static bool IsScreenTarget(const Kelvo::GameObject& object);
    Ptr<Kelvo::GameObject> GetCurrentTargetObject() const { return _currentTargetObject; }
    Ptr<Kelvo::GameObject> GetBanHighlight() const { return _banHighlight; }

    void ResetInitialPosition();
    /// Shows or hides the hand; unlike `SetEnabled`, the component goes on working.
    bool IsHandEnabled() const { return _isEnabled; }
    void SetIsHandEnabled(bool isEnabled);
    bool IsAnimatingMovement() const { return _isAnimatingMovement; }
    void SetIsAnimatingMovement(bool value) { _isAnimatingMovement = value; }
    bool IsTargetingSelf() const { return _isTargetingSelf; }
    void SetIsTargetingSelf(bool value) { _isTargetingSelf = value; }
    HandSide GetHandSide() const { return _handSide; }
    void SetHandSide(HandSide side) { _handSide = side; }
    Ptr<Kelvo::BoxCollider> GetGrabbingAreaCollider() const;
    void SetGrabbingAreaCollider(Ptr<Kelvo::BoxCollider> collider);
    Ptr<Zemra::Zarar::Views::PlaceholderView> GetPlaceholderView() const;
    Ptr<SixenseHandController> GetOppositeHand() const;
    /// Local to the hand's parent.
    Vector3 GetInitialPosition() const { return _initialControllerPosition; }
    Quaternion GetInitialRotation() const { return _initialControllerRotation; }

    // Building blocks

    void SetGesture(const std::string& state, float blend, float duration, const Callback& onComplete);
    void SetDefaultGesture(Ptr<Kelvo::GameObject> target, float duration, const Callback& onComplete);
    void HandReleaseGrip(bool instant);
    float GetDuration(bool instant) const;
    /// None when it is instant.
    Ptr<Kelvo::Tween> AnimateHand(bool instant, const Delegate<void(float)>& onUpdate, const Callback& onComplete);
    Ptr<Kelvo::Tween> AnimateHandTo(Vector3 position, Quaternion rotation, bool useGlobalRotation, bool instant,
                                    const Callback& onComplete);
    Ptr<Kelvo::Tween> AnimateHandTo(std::pair<Vector3, Quaternion> from, Vector3 position, Quaternion rotation,
                                    bool useGlobalRotation, bool instant, const Callback& onComplete);
    /// The same from a place and turn in the lab that a step before it ended at, rather than from where the hand is.
    Ptr<Kelvo::Tween> AnimateHandBetween(std::pair<Vector3, Quaternion> from, Vector3 position, Quaternion rotation,
                                         const Callback& onComplete);
    /// `home`, where given, stands for the rest position that the hand would work out.
    Ptr<Kelvo::Tween> AnimateHandToController(bool instant, const Callback& onComplete,
                                              std::optional<Vector3> home = std::nullopt);
    float GetAnimationLength() const;
    bool IsTooFar(const Kelvo::GameObject& target) const;
    bool IsTooFar(Vector3 point) const;
    bool IsHandTooFarFromController() const;
    Vector3 CalculateHoldingContainerAdjustment(Quaternion rotation, bool useGlobalRotation) const;
    static float MultiplierEasing(float value);

    // The pour's pose

    std::pair<Vector3, Quaternion> CalculateHandTransformWhenPouring(float tiltAngle, Kelvo::Collider& heldClosure,
                                                                     Kelvo::Collider& targetClosure);
    Vector3 AdjustHandPositionWhenPouring(Kelvo::Collider& heldClosure, Kelvo::Collider& targetClosure,
                                          std::optional<Vector3> previousEulerAngles);
    static Vector3 CalculateHandLookingAtOrigin(Vector3 target, Kelvo::Transform& origin);
    void CreateAndPrepareMockHand(Kelvo::Transform& holdingObject, Kelvo::Transform& hand);

    Ptr<Kelvo::Animator> GetAnimator() const;
    /// What the hand holds things in; the placeholder may make it only when the hand is first given something.
    Ptr<Kelvo::GameObject> GetHoldingContainer() const;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Routine Move(Weak<Kelvo::GameObject> target, std::string stateName, float repeatCount,
                 Delegate<void(float)> onMoveUpdate, Callback onMoveDone);
    /// `home`, where given, is where a way back that a save broke into went home to.
    Routine Reverse(Callback onReversed, std::optional<Vector3> home);
    Routine Return(std::string from, Callback onReturned);
    /// Tells the player where the hand sets out back to rest from, for a save to keep.
    void TellOfWayBack(Vector3 home) const;
    /// Where the hand stands now, with `home` where given: in the room, and so marked, for a hand that goes home to a
    /// place in the room; else under the view.
    std::string DescribeWayBackFrom(std::initializer_list<float> home) const;
    /// Puts the hand where `DescribeWayBack` said it stood, and gives where it went home to; none for a text that says
    /// nowhere.
    std::optional<Vector3> PlaceAt(const std::string& from);
    /// Keeps the hand's home at a focused element's hand placement, `home` where at it the hand goes to rest, for a
    /// save; without one in use, that the home is no placement.
    void TellOfPlacement(Vector3 home) const;
    /// A resumed hand rests where the hand of the saved lab had last been sent to rest, for what it held.
    void RestWhereItRested();
    /// As `RestWhereItRested` for a home that the save kept at a hand placement: takes up the placement and rests
    /// there; false where the save kept none.
    bool RestAtThePlacement();
    /// A save keeps no pour, and a lab resumed from one taken in pouring mode has its hand at rest at once: where the
    /// way back that the pour's end begins would take it in the view that the save keeps.
    void WriteRestAfterThePour();
    Routine Pickup(Weak<Kelvo::GameObject> target, Callback onPickup, Callback onObjectPickupDone);
    Routine Drop(Weak<Kelvo::GameObject> toTarget, bool isTrashing, Callback onObjectDropped,
                 Callback onObjectDropDone);
    Routine AnimatedPour(Weak<Kelvo::GameObject> toTarget, Weak<SixenseHandController> targetHand,
                         Callback onObjectPoured, Callback onObjectPouredDone);
    Routine TiltPour(Weak<Kelvo::GameObject> toTarget, Weak<SixenseHandController> targetHand, Callback onObjectPoured,
                     Callback onObjectPouredDone);
    Routine PouringMode(Weak<Kelvo::GameObject> toTarget, Callback onReadyToPour, Callback onPourDone);
    Routine Stay(std::function<bool()> condition, Vector3 position, Quaternion rotation);
    Routine WaitForAnimation(float repeatCount);
    Routine WaitSeconds(float seconds, Callback then);
    Routine ReleasePointLater();

    void EnsureInitialPositionAndRotationAreSet();
    void OnHandUpdateCurrentElementPosition();
    void SetAsCurrentElement(Kelvo::GameObject& object);
    bool IsMirrored(const Kelvo::GameObject& object) const;
    Ptr<Kelvo::GameObject> GetHandModel();
    /// Turns the hand model's "Forearm" at the wrist, so that its "Elbow" keeps toward where it stands while the hand
    /// is at home, as an arm's does whatever the hand does: fixed to the hand, which rolls about the middle of what it
    /// holds, the forearm swung with each roll of a pour up over the vessel poured from and out across the view.
    void BendTheForearm();
    /// Draws the sleeve only where it runs out of the picture, and the hand that holds the tablet only where more of it
    /// shows than a sliver (`ShownAsAnArm`): held further out than the sleeve reaches, as walking up to a bench and
    /// pouring there, the sleeve ended before the eye as a stump; the glove around the raised tablet's left edge
    /// stood at the picture's edge as a sliver.
    void ShowAsAnArm();
    /// What the hand's container holds drawn, but the panels of a screen on it.
    std::vector<Ptr<Kelvo::Renderer>> WhatItHoldsUpBeforeItself();
    /// How far out from its middle the sleeve reaches at its far end, in the world.
    static float SleeveEndRadius(const Kelvo::Transform& forearm);
    /// A hand at rest before the eye goes where its rest lies now, as the window takes another shape or what it holds
    /// is drawn anew: the rest pose is made for one shape of window, and in a narrower one it stood half out of it.
    void KeepAtRest();
    bool IsAnyRoutineRunning() const;
    /// The tablet that a hand holds raised before the eyes, if any.
    Ptr<Kelvo::GameObject> FindRaisedTablet() const;
    /// The bits of what gives the eye's picture its shape: its width over its height and its field of view.
    using PictureShape = std::array<std::uint32_t, 3>;
    static PictureShape ShapeOfThePicture();
    Ptr<Zemra::Zarar::Components::HandFollowGvrController> FindFollower() const;
    /// The rest pose's position, local to the hand's parent, moved for what the hand holds to stay in view.
    Vector3 GetRestPosition() const;
    /// A focused element's hand placement, in the world, moved as the rest pose is.
    Vector3 GetCustomPosition() const;
    /// Where the hand goes home to: the hand placement while one is in use, else the rest pose's position.
    Vector3 GetHome() const;
    /// `position`, local to the hand's parent, moved for what the hand holds to stay in view with the hand there
    /// turned by `rotation`.
    Vector3 ShowingWhatItHolds(Vector3 position, Quaternion rotation) const;
    /// Stores the handle before the first step, so that a routine which ends at once leaves it clear.
    void StartHandRoutine(Routine& handle, Routine routine);
    bool IsRunning(const Routine& handle) const;
    void OnFocusedElementChangingFinished();
    void OnFocusedElementChanged(Ptr<Zemra::Zarar::ViewModels::Focusable> focused,
                                 Ptr<Zemra::Zarar::ViewModels::Focusable> prevFocused, bool isZoomingOut,
                                 bool instantTransition, Callback onTransitionComplete);
    /// The candidate nearest the grabbing area, a screen before anything else, or none.
    Ptr<Kelvo::GameObject> ChooseHandFocusedObject();
    void LeaveTarget(Kelvo::GameObject& target);
    void EnterTarget(Kelvo::GameObject& target);

    HandSide _handSide = HandSide::Right;
    Weak<Zemra::Zarar::ViewModels::Placeholder> _placeholder;
    Weak<Zemra::Zarar::Views::HandView> _handView;
    Weak<Zemra::Zarar::Views::PlayerView> _playerView;
    Weak<Zemra::Zarar::Views::PlaceholderView> _subscribedPlaceholderView;
    bool _isTriggerPressed = false;
    bool _isTriggerUnpressed = false;
    Weak<Kelvo::BoxCollider> _grabbingAreaCollider;
    Weak<Kelvo::Collider> _pointerFingerCollider;
    Weak<Kelvo::Animator> _animator;
    bool _isAnimatingMovement = false;
    std::vector<Weak<Kelvo::GameObject>> _collidingObjects;
    Weak<Zemra::Zarar::Interfaces::IFocusManager> _focusManager;
    Weak<Zemra::Zarar::Interfaces::IEngine> _savingEngine;
    bool _isInitialPositionAndRotationSet = false;
    Vector3 _initialControllerPosition;
    Quaternion _initialControllerRotation;
    bool _isUsingCustomPosition = false;
    /// The placement in use was taken up from a save, before the focus that the lab comes back to told of it.
    bool _isPlacementResumed = false;
    Vector3 _customControllerPosition;
    Quaternion _customControllerRotation;
    Weak<Kelvo::GameObject> _currentTargetObject;
    mutable Weak<Kelvo::GameObject> _holdingContainer;
    Weak<Kelvo::GameObject> _handModel;
    bool _isHandModelLookedUp = false;
    Weak<Kelvo::Transform> _forearm;
    Weak<Kelvo::Transform> _elbow;
    /// The forearm's turn in the hand model, as drawn: each frame bends it afresh from there.
    Quaternion _forearmRotation;
    bool _isForearmLookedUp = false;
    /// What the glove draws, the forearm's sleeve left out, and what of the glove and of the sleeve is left out now.
    std::vector<Weak<Kelvo::Renderer>> _glove;
    Zemra::Zarar::Helpers::ShownAsAnArm::KeptSliver _sliver;
    /// The renderers below the container, with the tree's version when they were found.
    std::pair<std::uint64_t, std::vector<Weak<Kelvo::Renderer>>> _heldFound;
    Zemra::Zarar::Helpers::ShownAsAnArm::LeftOut _gloveLeftOut;
    Zemra::Zarar::Helpers::ShownAsAnArm::LeftOut _sleeveLeftOut;
    /// Where the hand rests to show what it holds, as the forearm asks at every frame and its ways home ask.
    mutable Zemra::Zarar::Helpers::HeldInView::RestShowing _restShowing;
    /// Where the hand was last put to rest before the eye, local to its parent, while it stays there.
    std::optional<Vector3> _restingAt;
    /// The shape of the picture that the hand last rested in.
    std::optional<PictureShape> _restingPicture;
    // Each is set while its routine runs.
    Routine _moveRoutine;
    Routine _pickupRoutine;
    Routine _reverseRoutine;
    Routine _dropRoutine;
    Routine _pourRoutine;
    Routine _stayRoutine;
    /// Where the stay holds the hand in the room, and for as long as what.
    std::optional<std::pair<Kelvo::Vector3, Kelvo::Quaternion>> _stayingAt;
    std::function<bool()> _stayingWhile;
    /// Where a way back home through the room that a save broke into set out from, as the save kept it.
    std::optional<std::pair<Kelvo::Vector3, Kelvo::Quaternion>> _wayBackThroughTheRoomFrom;
    Routine _pouringModeRoutine;
    Routine _returnRoutine;
    bool _doPouring = false;
    bool _isPointingFinger = false;
    bool _isEnabled = true;
    Weak<Kelvo::GameObject> _banHighlight;
    bool _isTargetingSelf = false;
    Weak<Kelvo::GameObject> _holdingObject;
    Weak<Kelvo::Transform> _heldObjectMock;
    Weak<Kelvo::Transform> _handMock;
    Weak<Kelvo::Transform> _origin;
    /// Each tween of the hand, so that a cancelled move can stop its own.
    Weak<Kelvo::Tween> _moveTween;
};
