#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"
#include "model/Enums.h"
#include "platform/math/Vector.h"

namespace Zemra::Zarar::Helpers::PlayerHandAnimations {

/// The moves that the scene is asked to play. Where there are two callbacks, the scene calls the first at the
/// moment of contact, and the second when the animation has ended.
struct HandAnimationEvents {
    /// With the other container and the hand that holds it, if one does.
    using PourContentEventDelegate =
        Event<Model::HandType, Ptr<ViewModels::Container>, Model::HandType, Callback, Callback>;
    /// With the container poured into; the first callback when the learner may tilt, the second when done.
    using PrepareToPourContentEventDelegate = Event<Model::HandType, Ptr<ViewModels::Container>, Callback, Callback>;

    /// With the target and whether the element is thrown away.
    Event<Model::HandType, Ptr<ViewModels::Placeholder>, bool, Callback, Callback> OnDropObject;
    Event<Model::HandType, Ptr<ViewModels::Element>, Callback, Callback> OnPickUpObject;
    /// With the animator's state and how often to repeat it.
    Event<Model::HandType, Ptr<ViewModels::Element>, std::string, float, Callback> OnMoveToObject;
    Event<Model::HandType, Callback> OnReverseHand;
    Event<Model::HandType, Callback> OnCancelHandAnimation;
    /// A way back to rest that a save broke into, made again: with where the hand set out from, as its view told it
    /// (`Player::SetOutBack`), and the callback for when it rests.
    Event<Model::HandType, std::string, Callback> OnReturnHand;
    PourContentEventDelegate OnPourContent;
    PrepareToPourContentEventDelegate OnPrepareToPourContent;
    /// With the pointer's position.
    Event<Model::HandType, Ptr<ViewModels::Element>, Kelvo::Vector3> OnStreaking;
    Event<> IsHandAnimatingChanged;
};

/// Decides which hand carries out a request, and knows which hands are busy.
class IPlayerHandAnimation : public HandAnimationEvents {
public:
    virtual ~IPlayerHandAnimation() = default;

    virtual bool IsHandsAnimating() const = 0;
    virtual void Streaking(Model::HandType handType, Ptr<ViewModels::Element> element,
                           Kelvo::Vector3 mousePosition) = 0;
    /// The callbacks of these three run at the moment of contact, once the element has moved.
    virtual void TransferElement(Ptr<ViewModels::Element> element, Ptr<ViewModels::Placeholder> fromPlaceholder,
                                 Ptr<ViewModels::Placeholder> toPlaceholder, const Callback& transferDoneHandler) = 0;
    virtual void DropHoldingElement(Ptr<ViewModels::Element> element, Ptr<ViewModels::Placeholder> toTarget,
                                    bool isTrashing, const Callback& onElementDropped) = 0;
    /// An unknown hand stands for the first free one.
    virtual void PickupElement(Model::HandType handType, Ptr<ViewModels::Element> element,
                               const Callback& onPickup) = 0;
    virtual void PourContent(Ptr<ViewModels::Container> source, Ptr<ViewModels::Container> target,
                             const Callback& onPour) = 0;
    /// The hand is idle from `onReadyToPour` on, while the learner tilts it.
    virtual void PrepareToPourContent(Ptr<ViewModels::Container> source, Ptr<ViewModels::Container> target,
                                      const Callback& onReadyToPour, const Callback& onPourDone) = 0;
    /// The hand stays there, and busy, until it is reversed or cancelled.
    virtual void MoveHandToObject(Model::HandType hand, Ptr<ViewModels::Element> element, const std::string& stateName,
                                  float repeatCount, const Callback& onMoveDone) = 0;
    virtual void ReverseHand(Model::HandType hand, const Callback& onFinishReverse) = 0;
    virtual void CancelHandAnimation(Model::HandType hand, const Callback& onFinish) = 0;
    /// The hand goes back to rest from where its view set out, and is busy until it gets there.
    virtual void ReturnHand(Model::HandType hand, const std::string& from) = 0;
    virtual void InvokeIsHandAnimatingChangedHandlers() = 0;
};

} // namespace Zemra::Zarar::Helpers::PlayerHandAnimations
