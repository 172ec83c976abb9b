#pragma once

#include "viewmodels/scene/placeholders/IPlayerHandAnimation.h"

namespace Zemra::Zarar::Helpers::PlayerHandAnimations {

/// The moment a hand gets there: `element` leaves `from` for `to`, none for a throw-away, and then `done` runs.
void MakeContact(bool isPickUp, bool isTrashing, ViewModels::Element& element, Ptr<ViewModels::Placeholder> from,
                 Ptr<ViewModels::Placeholder> to, const Callback& done);

/// Turns each request into one event for the scene, and keeps the acting hand busy until the scene has played it.
class DefaultPlayerHandAnimation : public Object, public IPlayerHandAnimation {
    PLAIN_OBJECT(DefaultPlayerHandAnimation, Object)

public:
    using Container = ViewModels::Container;
    using Element = ViewModels::Element;
    using Placeholder = ViewModels::Placeholder;

    void Init(ViewModels::Player& player);

    bool IsHandsAnimating() const override { return !_busyHands.IsEmpty(); }
    void Streaking(Model::HandType handType, Ptr<Element> element, Kelvo::Vector3 mousePosition) override;
    void TransferElement(Ptr<Element> element, Ptr<Placeholder> fromPlaceholder, Ptr<Placeholder> toPlaceholder,
                         const Callback& transferDoneHandler) override;
    void DropHoldingElement(Ptr<Element> element, Ptr<Placeholder> toTarget, bool isTrashing,
                            const Callback& onElementDropped) override;
    void PickupElement(Model::HandType handType, Ptr<Element> element, const Callback& onPickup) override;
    void PourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onPour) override;
    void PrepareToPourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onReadyToPour,
                              const Callback& onPourDone) override;
    void MoveHandToObject(Model::HandType hand, Ptr<Element> element, const std::string& stateName, float repeatCount,
                          const Callback& onMoveDone) override;
    void ReverseHand(Model::HandType hand, const Callback& onFinishReverse) override;
    void CancelHandAnimation(Model::HandType hand, const Callback& onFinish) override;
    void ReturnHand(Model::HandType hand, const std::string& from) override;
    void InvokeIsHandAnimatingChangedHandlers() override { IsHandAnimatingChanged(); }

private:
    void SetIsBusy(Model::HandType hand, bool isBusy);
    /// These give a callback that runs `first`, and then frees the hand.
    Callback ThenIdle(Model::HandType hand, const Callback& first = nullptr);
    Callback ThenAtRest(Model::HandType hand, const Callback& first);

    Weak<ViewModels::Player> _player;
    OrderedSet<Model::HandType> _busyHands;
    /// They have gone to pour and have not come back yet.
    OrderedSet<Model::HandType> _pouringHands;
};

/// Stands in while an author has hidden the hands: it moves nothing and calls nothing back.
class BuilderPlayerHandAnimation : public Object, public IPlayerHandAnimation {
    PLAIN_OBJECT(BuilderPlayerHandAnimation, Object)

public:
    using Container = ViewModels::Container;
    using Element = ViewModels::Element;
    using Placeholder = ViewModels::Placeholder;

    bool IsHandsAnimating() const override { return false; }
    void Streaking(Model::HandType, Ptr<Element>, Kelvo::Vector3) override {}
    void TransferElement(Ptr<Element>, Ptr<Placeholder>, Ptr<Placeholder>, const Callback&) override {}
    void DropHoldingElement(Ptr<Element>, Ptr<Placeholder>, bool, const Callback&) override {}
    void PickupElement(Model::HandType, Ptr<Element>, const Callback&) override {}
    void PourContent(Ptr<Container>, Ptr<Container>, const Callback&) override {}
    void PrepareToPourContent(Ptr<Container>, Ptr<Container>, const Callback&, const Callback&) override {}
    void MoveHandToObject(Model::HandType, Ptr<Element>, const std::string&, float, const Callback&) override {}
    void ReverseHand(Model::HandType, const Callback&) override {}
    void CancelHandAnimation(Model::HandType, const Callback&) override {}
    void ReturnHand(Model::HandType, const std::string&) override {}
    void InvokeIsHandAnimatingChangedHandlers() override {}
};

} // namespace Zemra::Zarar::Helpers::PlayerHandAnimations
