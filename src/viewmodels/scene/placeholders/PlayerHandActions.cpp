#include "viewmodels/scene/placeholders/Player.h"

#include "foundation/environment/KelvoHelper.h"
#include "viewmodels/scene/placeholders/PlayerHandAnimations.h"

namespace Zemra::Zarar::ViewModels {
namespace {

template <class... Args>
void Relay(Event<Args...>& source, Player& player, const Event<Args...>& target) {
    source += {player, [&target](Args... arguments) { target(arguments...); }};
}

void StopRelaying(Player::IPlayerHandAnimation& animation, const Player& player) {
    const auto removeFrom = [&](auto&... events) { (events.RemoveAllOf(player), ...); };
    removeFrom(animation.OnDropObject, animation.OnMoveToObject, animation.OnPickUpObject, animation.OnPourContent,
               animation.OnPrepareToPourContent, animation.OnReverseHand, animation.OnStreaking,
               animation.IsHandAnimatingChanged, animation.OnCancelHandAnimation);
}

} // namespace

using Model::HandType;

void Player::PickupElement(HandType handType, Ptr<Element> element, const Callback& onPickup) {
    _handAnimation->PickupElement(handType, element, onPickup);
}

void Player::DropHoldingElement(Ptr<Element> element, Ptr<Placeholder> toTarget, bool isTrashing,
                                const Callback& onElementDropped) {
    _handAnimation->DropHoldingElement(element, toTarget, isTrashing, onElementDropped);
}

void Player::TransferElement(Ptr<Element> element, Ptr<Placeholder> fromPlaceholder, Ptr<Placeholder> toPlaceholder,
                             const Callback& transferDoneHandler) {
    _handAnimation->TransferElement(element, fromPlaceholder, toPlaceholder, transferDoneHandler);
}

void Player::PourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onPour) {
    _handAnimation->PourContent(source, target, onPour);
}

void Player::PrepareToPourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onReadyToPour,
                                  const Callback& onPourDone) {
    _handAnimation->PrepareToPourContent(source, target, onReadyToPour, onPourDone);
}

void Player::MoveHandToObject(HandType hand, Ptr<Element> element, const std::string& stateName, float repeatCount,
                              const Callback& onMoveDone) {
    _handAnimation->MoveHandToObject(hand, element, stateName, repeatCount, onMoveDone);
}

void Player::ReverseHand(HandType hand, const Callback& onFinishReverse) {
    _handAnimation->ReverseHand(hand, onFinishReverse);
}

void Player::CancelHandAnimation(HandType hand, const Callback& onFinish) {
    _handAnimation->CancelHandAnimation(hand, onFinish);
}

void Player::Streaking(HandType handType, Ptr<Element> element, Kelvo::Vector3 mousePosition) {
    _handAnimation->Streaking(handType, element, mousePosition);
}

bool Player::IsHandsAnimating() const {
    return (_handAnimation && _handAnimation->IsHandsAnimating()) ||
           (!_stubInstances.empty() && !Helpers::KelvoHelper::IsKelvoAvailable());
}

void Player::ResetPlayerHandAnimation(bool showHands) {
    if (showHands) {
        ResetPlayerHandAnimation(*Make<Helpers::PlayerHandAnimations::DefaultPlayerHandAnimation>(*this));
    } else {
        ResetPlayerHandAnimation(*Make<Helpers::PlayerHandAnimations::BuilderPlayerHandAnimation>());
    }
}

void Player::ResetPlayerHandAnimation(IPlayerHandAnimation& playerHandAnimation) {
    if (_handAnimation) {
        StopRelaying(*_handAnimation, *this);
    }
    ForwardRequestsOf(playerHandAnimation);
    _handAnimation = playerHandAnimation;
    OnHandAnimatingChanged();
}

void Player::ForwardRequestsOf(IPlayerHandAnimation& animation) {
    animation.OnDropObject += {this, &Player::ForwardDrop};
    animation.OnPickUpObject += {this, &Player::ForwardPickUp};
    animation.OnPourContent += {this, &Player::ForwardPour};
    Relay(animation.OnMoveToObject, *this, OnMoveToObject);
    Relay(animation.OnPrepareToPourContent, *this, OnPrepareToPourContent);
    Relay(animation.OnReverseHand, *this, OnReverseHand);
    Relay(animation.OnStreaking, *this, OnStreaking);
    animation.IsHandAnimatingChanged += {this, &Player::OnHandAnimatingChanged};
    Relay(animation.IsHandAnimatingChanged, *this, IsHandAnimatingChanged);
    Relay(animation.OnCancelHandAnimation, *this, OnCancelHandAnimation);
}

void Player::ForwardPickUp(HandType hand, Ptr<Element> element, const Callback& onTransfer, const Callback& onDone) {
    if (OnPickUpObject.HasHandlers()) {
        OnPickUpObject(hand, element, onTransfer, onDone);
    } else {
        onTransfer();
        onDone();
    }
}

void Player::ForwardDrop(HandType hand, Ptr<Placeholder> target, bool isTrashing, const Callback& onTransfer,
                         const Callback& onDone) {
    if (OnDropObject.HasHandlers()) {
        OnDropObject(hand, target, isTrashing, onTransfer, onDone);
    } else if (isTrashing) {
        _pendingDisposals.push_back({target, onTransfer, onDone});
        target->Click += {this, &Player::OnBinClicked};
    } else {
        onTransfer();
        onDone();
    }
}

void Player::OnBinClicked(Viewable& bin, Triggers::ClickEventArgs&) {
    bin.Click -= {this, &Player::OnBinClicked};
    const auto pending =
        std::ranges::find_if(_pendingDisposals, [&](const auto& disposal) { return disposal.Bin == &bin; });
    if (pending != _pendingDisposals.end()) {
        const PendingDisposal disposal = *pending;
        _pendingDisposals.erase(pending);
        disposal.OnTransfer();
        disposal.OnDone();
    }
}

void Player::ForwardPour(HandType hand, Ptr<Container> container, HandType targetHand, const Callback& onPour,
                         const Callback& onDone) {
    if (OnPourContent.HasHandlers()) {
        OnPourContent(hand, container, targetHand, onPour, onDone);
    } else {
        onPour();
        onDone();
    }
}

void Player::StartAnimateHandToStub(Object& instance) {
    CheckStubsAllowed();
    if (std::count(_stubInstances.begin(), _stubInstances.end(), &instance) > 0) {
        throw PlatformException("Hand is already animating.");
    }
    _stubInstances.emplace_back(instance);
    _handAnimation->InvokeIsHandAnimatingChangedHandlers();
    OnHandAnimatingChanged();
}

void Player::StopAnimateHandToStub(Object& instance) {
    CheckStubsAllowed();
    if (std::erase(_stubInstances, &instance) == 0) {
        throw PlatformException("Hand is not animating.");
    }
    _handAnimation->InvokeIsHandAnimatingChangedHandlers();
    OnHandAnimatingChanged();
}

void Player::CheckStubsAllowed() const {
    if (Helpers::KelvoHelper::IsKelvoAvailable()) {
        throw PlatformException("Cannot be used when Kelvo is available.");
    }
}

} // namespace Zemra::Zarar::ViewModels
