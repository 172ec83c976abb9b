#pragma once

#include "kit/Kit.h"
#include "model/Enums.h"
#include "platform/math/Vector.h"
#include "views/player/Forward.h"

namespace Zemra::Zarar::Views {

ENUM(HandSide, Left = 1, Right = 2);

} // namespace Zemra::Zarar::Views

namespace Zemra::Zarar::Interfaces {

/// Animates one hand. It neither queues nor refuses a request, so callers wait for the end of one before the next.
/// Of two callbacks the first comes at the moment of contact and the second when the hand is back at rest;
/// a request that cannot be carried out gives only the second.
class IHandController {
public:
    virtual ~IHandController() = default;

    virtual bool IsTriggerPressed() const = 0;
    virtual bool IsTriggerUnpressed() const = 0;
    virtual void SetIsTriggerUnpressed(bool value) = 0;
    virtual Ptr<Views::HandView> GetHandView() const = 0;
    virtual void SetHandView(Ptr<Views::HandView> view) = 0;
    virtual Ptr<Views::PlayerView> GetPlayerView() const = 0;
    virtual void SetPlayerView(Ptr<Views::PlayerView> view) = 0;
    virtual Ptr<Kelvo::Collider> GetPointerFingerCollider() const = 0;
    virtual bool IsHoldingObject() const = 0;
    virtual Ptr<Kelvo::GameObject> GetHoldingObject() const = 0;
    virtual void SetHoldingObject(Ptr<Kelvo::GameObject> object) = 0;
    virtual Kelvo::GameObject& GetSceneObject() const = 0;
    /// A marker at the place where the hand rests.
    virtual Ptr<Kelvo::Transform> GetOrigin() const = 0;
    virtual void SetOrigin(Ptr<Kelvo::Transform> origin) = 0;

    virtual void DropObject(Ptr<Kelvo::GameObject> toTarget, bool isTrashing, const Callback& onObjectDropped,
                            const Callback& onObjectDropDone) = 0;
    virtual void PickupObject(Ptr<Kelvo::GameObject> target, const Callback& onPickup,
                              const Callback& onObjectPickupDone) = 0;
    virtual void ReverseHand(const Callback& onReversed) = 0;
    /// `targetHand` is the other hand, when that holds the target.
    virtual void PourContent(Ptr<Kelvo::GameObject> toTarget, Ptr<IHandController> targetHand,
                             const Callback& onObjectPoured, const Callback& onObjectPouredDone) = 0;
    /// Follows the pouring manager's tilt until pouring mode ends, and then stays where it is.
    virtual void PrepareToPourContent(Ptr<Kelvo::GameObject> toTarget, const Callback& onReadyToPour,
                                      const Callback& onPourDone) = 0;
    /// The hand stays at the target until it is reversed. It plays the animator state there, if one is named.
    virtual void MoveToObject(Ptr<Kelvo::GameObject> target, const std::string& stateName, float repeatCount,
                              const Callback& onMoveDone) = 0;
    virtual void SetHandAs(Views::HandSide hand, Model::HandType handType) = 0;
    /// Sets the held tool down on a point of the world.
    virtual void AnimateHandStreaking(Ptr<Kelvo::GameObject> currentElement, Kelvo::Vector3 mousePosition) = 0;
    /// Only a plain move can be cancelled; otherwise it calls back at once.
    virtual void CancelHandAnimation(const Callback& onFinish) = 0;
    /// Goes back to rest from where the hand once set out on a way back that a save broke into, as this controller
    /// described it; one that cannot place itself there goes back from where it is.
    virtual void ReturnFrom(const std::string& from, const Callback& onReturned) {
        (void)from;
        ReverseHand(onReturned);
    }
    /// Where a way back to rest would set out from if the hand set out now, as `ReturnFrom` reads it, leaving where it
    /// rests to the way back: for a save taken as the hand has got there and not yet set out. Empty where it cannot
    /// tell.
    virtual std::string DescribeWayBackFromHere() const { return {}; }
    /// A hand held where it stands in the room whatever moves the hands' frame, as at rest at a focused element's hand
    /// placement, is put back in its place there at once; tells whether the hand is held so.
    virtual bool HoldInTheRoom() { return false; }
    virtual void SetGestureVariant(const std::string& variant, bool setAsActiveVariant,
                                   Ptr<Kelvo::GameObject> targetObject, float duration, const Callback& onComplete) = 0;
};

} // namespace Zemra::Zarar::Interfaces
