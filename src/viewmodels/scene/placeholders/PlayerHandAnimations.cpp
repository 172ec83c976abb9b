/*
 * Requests to move elements or pour between containers become events that the scene animates. The
 * hand that acts is worked out first, then marked busy, and the event carries callbacks: one for
 * the moment of contact, where the model really changes, and one for the end of the movement,
 * which frees the hand. Init has to come before the other requests, as they reach the hands
 * through the player. Two sets carry state between calls: the busy hands, and the hands out on a
 * pour.
 */
#include "viewmodels/scene/placeholders/PlayerHandAnimations.h"

#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::Helpers::PlayerHandAnimations {

using Model::HandType;
using ViewModels::Hand;

// At most one hook of `from` runs, and it runs before the element changes place. With isPickUp set
// it is the pickup hook, with neither flag the drop hook; a throw-away or a null `from` runs none.
// If a hook destroys the element, the transfer is skipped and `done` is not called from here.
void MakeContact(bool isPickUp, bool isTrashing, ViewModels::Element& element, Ptr<ViewModels::Placeholder> from,
                 Ptr<ViewModels::Placeholder> to, const Callback& done) {
    if (from && isPickUp) {
        from->OnBeginItemPickup(element);
    } else if (from && !isTrashing) {
        from->OnBeginItemDrop(element);
    }
    // A script may have destroyed the element while the hand was on its way.
    if (!element.IsDestroyed()) {
        ViewModels::Placeholder::TransferElement(from, to, element, done);
    }
}

void DefaultPlayerHandAnimation::Init(ViewModels::Player& player) {
    // The player is held weakly, so the callbacks below test it before use: the scene may call
    // back after it has gone.
    _player = player;
}

void DefaultPlayerHandAnimation::Streaking(HandType handType, Ptr<Element> element, Kelvo::Vector3 mousePosition) {
    // Streaking leaves the busy state alone, so it neither claims nor frees the hand.
    OnStreaking(handType, element, mousePosition);
}

void DefaultPlayerHandAnimation::TransferElement(Ptr<Element> element, Ptr<Placeholder> fromPlaceholder,
                                                 Ptr<Placeholder> toPlaceholder, const Callback& transferDoneHandler) {
    const bool isPickUp = Is<Hand>(toPlaceholder);
    // Null when the element's parent is not a hand, which is fine for a pickup but leaves nobody
    // to carry out a drop.
    const Ptr<Hand> holder = element->GetParent<Hand>();
    if (!holder && !isPickUp) {
        // Thrown before the hand is marked busy or a move is begun, so a refused request leaves no
        // state behind.
        throw ElementException(_player, "Cannot transfer '{0}' because no hand takes part.", element->GetId());
    }
    // A hand takes from the other hand by reaching for it itself: the hand that holds it cannot pick it up.
    const HandType hand = (holder && !isPickUp ? holder : Cast<Hand>(toPlaceholder))->GetHandType();
    const bool isTrashing =
        !isPickUp && toPlaceholder && toPlaceholder->GetPlaceholderBehaviour() == Model::Enums::Behaviour::Trash;

    // This runs later, when the hand makes contact. The element is kept alive until then, while
    // both placeholders are held weakly. For trash the target becomes null here, though the scene
    // still gets the real placeholder below so that the hand can go to it.
    const auto transfer = [player = _player, hand, isPickUp, isTrashing, transferDoneHandler,
                           element = Ref<Element>(element), from = Weak<Placeholder>(fromPlaceholder),
                           to = Weak<Placeholder>(isTrashing ? nullptr : toPlaceholder)] {
        if (player) {
            player->ArriveMoveUnderWay(hand);
        }
        MakeContact(isPickUp, isTrashing, *element, from, to, transferDoneHandler);
    };
    // Busy comes before the event is raised: should the scene finish at once, ThenIdle would free
    // the hand first, and marking it afterwards would leave it busy.
    SetIsBusy(hand, true);
    // What the learner's click asked for is kept by a save until the hand gets there; a move that tells no one of
    // its arrival is some other request's part, which makes its own.
    if (const Ptr<Placeholder> other = isPickUp ? fromPlaceholder : toPlaceholder; other && transferDoneHandler) {
        // Begun before the event too, because `transfer` reports the arrival of this same move.
        _player->BeginMoveUnderWay(hand,
                                   isPickUp     ? ViewModels::HandMove::PickUp
                                   : isTrashing ? ViewModels::HandMove::Trash
                                                : ViewModels::HandMove::Drop,
                                   *element, *other);
    }
    if (isPickUp) {
        OnPickUpObject(hand, element, {_player, transfer}, ThenIdle(hand));
    } else {
        OnDropObject(hand, toPlaceholder, isTrashing, {_player, transfer}, ThenIdle(hand));
    }
}

void DefaultPlayerHandAnimation::DropHoldingElement(Ptr<Element> element, Ptr<Placeholder> toTarget, bool,
                                                    const Callback& onElementDropped) {
    // The holding hand is passed as the origin. The trashing flag is ignored, since
    // TransferElement derives it from the target's behaviour.
    TransferElement(element, _player->GetHandByType(_player->HandHoldingElement(element)), toTarget, onElementDropped);
}

void DefaultPlayerHandAnimation::PickupElement(HandType handType, Ptr<Element> element, const Callback& onPickup) {
    if (!element) {
        throw ElementException(
            _player, "Cannot pickup null element to target {0}. You must specify an element to pickup.", handType);
    }
    // Unknown leaves the choice to the player, which may have no free hand to give.
    const Ptr<Hand> hand = handType == HandType::Unknown ? _player->GetFreeHand() : _player->GetHandByType(handType);
    if (!hand) {
        throw ElementException(
            _player, "Cannot set holding element on target {0} as it is already holding another element.", handType);
    }
    // The origin is whatever holds the element now, and that can be the other hand: with it in the
    // left and a pickup by the right, the right hand acts.
    TransferElement(element, element->GetParent<Placeholder>(), hand, onPickup);
}

void DefaultPlayerHandAnimation::PourContent(Ptr<Container> source, Ptr<Container> target, const Callback& onPour) {
    const HandType sourceHand = _player->HandHoldingElement(source);
    const HandType targetHand = _player->HandHoldingElement(target);
    // The pour under way that the container told of has done what it went to do as the hand gets there.
    const auto arriving = [this, &onPour](HandType hand, HandType turning) -> Callback {
        // onPour is copied into this callback, which outlives the call; the outer lambda may hold
        // a reference because it is used only before PourContent returns.
        return {_player, [player = _player, hand, turning, onPour] {
                    if (player) {
                        player->ArriveMoveUnderWay(hand);
                        player->ArriveTurnToAPour(turning, hand);
                    }
                    onPour();
                }};
    };
    // The hand with the source goes first. With both containers held, the source's hand moves and
    // the target's hand is told to turn; with only the target held, that hand moves to the source
    // and no other turns.
    if (sourceHand != HandType::Unknown) {
        SetIsBusy(sourceHand, true);
        OnPourContent(sourceHand, target, targetHand, arriving(sourceHand, targetHand), ThenIdle(sourceHand));
    } else if (targetHand != HandType::Unknown) {
        SetIsBusy(targetHand, true);
        OnPourContent(targetHand, source, HandType::Unknown, arriving(targetHand, HandType::Unknown),
                      ThenIdle(targetHand));
    } else {
        throw ElementException(_player,
                               "Cannot transfer content from '{0}' to '{1}' because no hands are holding the object.",
                               source->GetId(), target->GetId());
    }
}

void DefaultPlayerHandAnimation::PrepareToPourContent(Ptr<Container> source, Ptr<Container> target,
                                                      const Callback& onReadyToPour, const Callback& onPourDone) {
    const HandType hand = _player->HandHoldingElement(source);
    if (hand == HandType::Unknown) {
        throw ElementException(_player,
                               "Cannot enter pouring mode because no hand is holding the source container '{0}'",
                               source->GetId());
    }
    // The hand is freed once it is ready to pour, so it must be marked busy again for its way
    // back. If onPourDone has already brought it to rest, it is no longer among the pouring hands
    // and stays free.
    const auto finishPouring = [this, hand, onPourDone] {
        onPourDone();
        // Only the end of its way back frees the hand again, and that may lie behind it already.
        if (_pouringHands.Contains(hand)) {
            SetIsBusy(hand, true);
        }
    };
    _pouringHands.Add(hand);
    SetIsBusy(hand, true);
    OnPrepareToPourContent(hand, target, ThenIdle(hand, onReadyToPour), {this, finishPouring});
}

void DefaultPlayerHandAnimation::MoveHandToObject(HandType hand, Ptr<Element> element, const std::string& stateName,
                                                  float repeatCount, const Callback& onMoveDone) {
    SetIsBusy(hand, true);
    // onMoveDone is passed on without ThenIdle, so the hand stays busy after arriving, until a
    // later request such as ReverseHand or ReturnHand ends.
    OnMoveToObject(hand, element, stateName, repeatCount, onMoveDone);
}

void DefaultPlayerHandAnimation::ReverseHand(HandType hand, const Callback& onFinishReverse) {
    OnReverseHand(hand, ThenAtRest(hand, onFinishReverse));
}

void DefaultPlayerHandAnimation::CancelHandAnimation(HandType hand, const Callback& onFinish) {
    OnCancelHandAnimation(hand, ThenAtRest(hand, onFinish));
}

void DefaultPlayerHandAnimation::ReturnHand(HandType hand, const std::string& from) {
    SetIsBusy(hand, true);
    OnReturnHand(hand, from, ThenIdle(hand));
}

void DefaultPlayerHandAnimation::SetIsBusy(HandType hand, bool isBusy) {
    // A hand the player does not have is never recorded as busy. The set does not count: a hand
    // marked busy twice is free after one release.
    if (isBusy && _player->GetHandByType(hand)) {
        _busyHands.Add(hand);
    } else {
        _busyHands.Remove(hand);
    }
    // Raised on each call, even when the set did not change.
    IsHandAnimatingChanged();
}

Callback DefaultPlayerHandAnimation::ThenIdle(HandType hand, const Callback& first) {
    // The scene calls back also after the player has been given another animation.
    return {_player, [self = Ref<DefaultPlayerHandAnimation>(this), hand, first] {
                first();
                // A move that ended without getting there, as one refused at its start, is over too.
                if (self->_player) {
                    self->_player->EndMoveUnderWay(hand);
                }
                // Freed last, so `first` still sees the hand as busy.
                self->SetIsBusy(hand, false);
            }};
}

Callback DefaultPlayerHandAnimation::ThenAtRest(HandType hand, const Callback& first) {
    return ThenIdle(hand, {this, [this, hand, first] {
                               // Removed before `first` runs, so that a pour finishing from within
                               // it does not mark the resting hand busy again.
                               _pouringHands.Remove(hand);
                               first();
                           }});
}

} // namespace Zemra::Zarar::Helpers::PlayerHandAnimations
