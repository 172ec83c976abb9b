/*
 * Sends hand requests to the current hand animation and passes what that animation raises on to
 * the player's own events, running the callbacks of a pickup, drop or pour itself when nothing
 * listens. It also keeps one list of moves under way: live records come from the Begin, Arrive and
 * SetOutBack calls, saved ones from the hand models, and the list is written back to those models.
 * In a resumed lab the timed saved moves are started again, longest first, while the lab's steps
 * wait; the untimed ones are finished outright. A hand animation must be set before a hand action
 * is asked for.
 */
#include "viewmodels/scene/placeholders/Player.h"

#include "engine/IEngine.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "model/scene/PlaceholderModels.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/placeholders/PlayerHandAnimations.h"

namespace Zemra::Zarar::ViewModels {
namespace {

// The handler is added in the player's name, which is what lets StopRelaying take it off again. It
// captures the target event by reference, so the target has to outlive the subscription; the
// targets used here are the player's own events.
template <class... Args>
void Relay(Event<Args...>& source, Player& player, const Event<Args...>& target) {
    source += {player, [&target](Args... arguments) { target(arguments...); }};
}

// This list has to match the events that ForwardRequestsOf subscribes to. An event left out would
// keep a replaced animation reaching the player.
void StopRelaying(Player::IPlayerHandAnimation& animation, const Player& player) {
    const auto removeFrom = [&](auto&... events) { (events.RemoveAllOf(player), ...); };
    removeFrom(animation.OnDropObject, animation.OnMoveToObject, animation.OnPickUpObject, animation.OnPourContent,
               animation.OnPrepareToPourContent, animation.OnReverseHand, animation.OnStreaking,
               animation.IsHandAnimatingChanged, animation.OnCancelHandAnimation, animation.OnReturnHand);
}

// These names are what the hand models hold, so renaming one makes moves saved under the old name
// unreadable: they are logged and skipped. WriteMovesUnderWay dereferences its lookup without a
// check, so a move that can be put under way needs a row here.
constexpr std::array<std::pair<HandMove, std::string_view>, 5> HandMoveNames = {
    {{HandMove::PickUp, "PickUp"},
     {HandMove::Drop, "Drop"},
     {HandMove::Trash, "Trash"},
     {HandMove::Pour, "Pour"},
     {HandMove::PourMixtures, "PourMixtures"}}};

} // namespace

using Model::HandType;

// The hand's earlier live record goes first, so a hand has at most one. The hands' frame is asked
// for now because the record must hold where it stood as the hand set out; without an answer the
// text is empty and the move is later made again in whatever frame stands then.
void Player::BeginMoveUnderWay(HandType hand, HandMove move, Element& element, Placeholder& placeholder) {
    EndMoveUnderWay(hand);
    _movesUnderWay.push_back({.Hand = hand,
                              .Move = move,
                              .ElementId = element.GetId(),
                              .PlaceholderId = placeholder.GetId(),
                              .SetOutFrame = DescribeHandsFrame.AskLast({})});
}

void Player::BeginPourUnderWay(Container& source, Container& target, HandMove pour, const std::string& soundId,
                               double amount, Ptr<Element> dropTarget) {
    // The hand with the source wins when both containers are held: with the source in the
    // secondary hand and the target in the primary one, the record belongs to the secondary hand.
    const HandType hand =
        HandHoldingElement(source) != HandType::Unknown ? HandHoldingElement(source) : HandHoldingElement(target);
    // When neither container is in a hand, no hand moves, so there is nothing for a save to keep.
    if (hand == HandType::Unknown) {
        return;
    }
    EndMoveUnderWay(hand);
    _movesUnderWay.push_back({.Hand = hand,
                              .Move = pour,
                              .ElementId = source.GetId(),
                              .PlaceholderId = target.GetId(),
                              .Amount = amount,
                              .SoundId = soundId,
                              .DropTargetId = dropTarget ? dropTarget->GetId() : "",
                              .SetOutFrame = DescribeHandsFrame.AskLast({})});
}

// Also drops the record of a hand that turned to meet this hand's pour, since that one lasts no
// longer than the pour. Saved records stay, as they still wait to be made again or finished.
void Player::EndMoveUnderWay(HandType hand) {
    std::erase_if(_movesUnderWay, [hand](const MoveUnderWay& move) {
        return (move.Hand == hand || move.PouringHand == hand) && !move.IsSaved;
    });
}

// Needs ArriveMoveUnderWay for the pouring hand first: without an arrived live pour the call does
// nothing. It also does nothing for an unknown hand or when both hands are the same.
void Player::ArriveTurnToAPour(HandType hand, HandType pouringHand) {
    const auto pour = std::ranges::find_if(_movesUnderWay, [&](const MoveUnderWay& move) {
        return move.Hand == pouringHand && !move.IsSaved && move.HasArrived;
    });
    if (hand == HandType::Unknown || hand == pouringHand || pour == _movesUnderWay.end()) {
        return;
    }
    // A copy, because the erase and the push below can invalidate the iterator.
    MoveUnderWay turn = *pour;
    turn.Hand = hand;
    // The pouring hand's starting place does not fit this hand, and SetOutBack fills in only an
    // empty one.
    turn.WayBackFrom.clear();
    turn.PouringHand = pouringHand;
    std::erase_if(_movesUnderWay, [hand](const MoveUnderWay& move) { return move.Hand == hand && !move.IsSaved; });
    _movesUnderWay.push_back(turn);
}

void Player::ArriveMoveUnderWay(HandType hand) {
    for (MoveUnderWay& move : _movesUnderWay) {
        if (move.Hand == hand && !move.IsSaved) {
            move.HasArrived = true;
            // From here on the seconds count the way back, no longer the way there.
            move.Seconds = 0.0;
        }
    }
}

// Only the first call after the arrival counts, because a later one finds the place already filled
// in. The seconds start again at zero, dropping steps counted between the arrival and the setting
// out.
void Player::SetOutBack(HandType hand, const std::string& from) {
    for (MoveUnderWay& move : _movesUnderWay) {
        if (move.Hand == hand && !move.IsSaved && move.HasArrived && move.WayBackFrom.empty()) {
            move.WayBackFrom = from;
            move.Seconds = 0.0;
        }
    }
}

// Absent texts become empty ones, but absent seconds stay absent: that is how a move without a
// kept time is told apart and finished at once, not made again. A way back in the model marks the
// move as arrived.
void Player::ReadMovesUnderWay() {
    for (const Ptr<Hand> hand : GetAllHands()) {
        const auto& model = hand->GetModel<Model::HandModel>();
        if (!model.MoveUnderWay) {
            continue;
        }
        const auto named =
            std::ranges::find(HandMoveNames, *model.MoveUnderWay, &decltype(HandMoveNames)::value_type::second);
        if (named == HandMoveNames.end()) {
            DebugHelper::LogWarning(LogCategory::ContentOrArt,
                                    Format("The hand '{0}' names a move '{1}' that no hand makes; it is left out.",
                                           hand->GetId(), *model.MoveUnderWay));
            // One unreadable name costs only that hand's move; the other hands are still read.
            continue;
        }
        _movesUnderWay.push_back({.Hand = hand->GetHandType(),
                                  .Move = named->first,
                                  .ElementId = model.MovedElementId.value_or(""),
                                  .PlaceholderId = model.MovePlaceholderId.value_or(""),
                                  .Amount = model.MoveAmount,
                                  .SoundId = model.MoveSoundId.value_or(""),
                                  .DropTargetId = model.MoveDropTargetId.value_or(""),
                                  .SetOutFrame = model.MoveSetOutFrame.value_or(""),
                                  .Seconds = model.MoveSeconds,
                                  .IsSaved = true,
                                  .HasArrived = model.MoveWayBackFrom.has_value(),
                                  .WayBackFrom = model.MoveWayBackFrom.value_or("")});
    }
}

void Player::WriteMovesUnderWay() {
    for (const Ptr<Hand> hand : GetAllHands()) {
        auto& model = hand->GetModel<Model::HandModel>();
        // Takes the hand's first record, saved or live, so a save taken before a saved move has
        // been made again carries that move on.
        const auto live = std::ranges::find_if(
            _movesUnderWay, [&](const MoveUnderWay& move) { return move.Hand == hand->GetHandType(); });
        // Works on a copy, so the way back filled in below goes into the save without changing the
        // move that is still running.
        std::optional<MoveUnderWay> move =
            live == _movesUnderWay.end() ? std::nullopt : std::optional<MoveUnderWay>(*live);
        // A save that the hand's getting there set off, as a rule that saves once a thing is taken up, comes before
        // the view sets out back: the hand goes back from where it got to, and has been on its way back for no time.
        if (move && move->HasArrived && move->WayBackFrom.empty()) {
            move->WayBackFrom = DescribeWayBackFromHere.AskLast({}, move->Hand);
            move->Seconds = 0.0;
        }
        // Without a view that can tell, the resumed hand rests at once.
        if (move && move->HasArrived && move->WayBackFrom.empty()) {
            move.reset();
        }
        // Every field is cleared, or the model would keep parts of a move from an earlier save.
        if (!move) {
            model.MoveUnderWay.reset();
            model.MovedElementId.reset();
            model.MovePlaceholderId.reset();
            model.MoveAmount = 0;
            model.MoveSoundId.reset();
            model.MoveDropTargetId.reset();
            model.MoveSetOutFrame.reset();
            model.MoveSeconds.reset();
            model.MoveWayBackFrom.reset();
            continue;
        }
        model.MoveUnderWay = std::string(
            std::ranges::find(HandMoveNames, move->Move, &decltype(HandMoveNames)::value_type::first)->second);
        model.MovedElementId = move->ElementId;
        model.MovePlaceholderId = move->PlaceholderId;
        model.MoveAmount = move->Amount;
        model.MoveSoundId = move->SoundId.empty() ? OptionalText() : OptionalText(move->SoundId);
        model.MoveDropTargetId = move->DropTargetId.empty() ? OptionalText() : OptionalText(move->DropTargetId);
        model.MoveSetOutFrame = move->SetOutFrame.empty() ? OptionalText() : OptionalText(move->SetOutFrame);
        model.MoveSeconds = move->Seconds;
        // Written only for a move that has arrived, because its mere presence is read back as
        // arrival.
        model.MoveWayBackFrom = move->HasArrived ? OptionalText(move->WayBackFrom) : OptionalText();
    }
}

// The step length is stored even outside the lab, since IsRemakingSavedMoves and RemakeDueMoves
// measure with it between steps.
bool Player::StepMovesUnderWay(bool isInLab, double deltaTime) {
    _stepSeconds = deltaTime;
    if (!isInLab) {
        return false;
    }
    if (!_timeToRemake) {
        // The lab that went on made these moves beside a view that stood where the save has it, with its hands shown.
        const bool isHandToShow =
            OnPickUpObject.HasHandlers() && std::ranges::any_of(_movesUnderWay, [&](const MoveUnderWay& move) {
                // Only hands with a timed saved move are waited for, and only when something
                // listens for pickups; otherwise no view would show them and the lab would wait
                // for nothing.
                const Ptr<Hand> hand = move.IsToRemake() ? GetHandByType(move.Hand) : nullptr;
                return hand && !hand->IsShowing();
            });
        if (std::ranges::any_of(_movesUnderWay, &MoveUnderWay::IsToRemake) &&
            (IsViewTurningBack.AskLast(false) || isHandToShow)) {
            return true;
        }
        for (const MoveUnderWay& move : _movesUnderWay) {
            if (move.IsToRemake()) {
                // The longest move sets the wait: with moves saved at 0.2 and 0.5 seconds, it is
                // 0.5.
                _timeToRemake = std::max(_timeToRemake.value_or(0), *move.Seconds);
            }
        }
        if (_timeToRemake) {
            // Nothing is subtracted in this step, so the longest move can begin before the
            // countdown starts. With 0.5 seconds and steps of 0.1, this step waits, the next five
            // leave 0.4, 0.3, 0.2, 0.1 and 0.0 and wait too, and the one that reaches -0.1 goes
            // on. Comparing with minus half a step keeps rounding near zero from adding or losing
            // a step.
            return true;
        }
    } else if (*_timeToRemake -= deltaTime; *_timeToRemake > -deltaTime / 2) {
        return true;
    } else {
        // Cleared before the remaining moves are made and the handlers called, so that
        // IsHandsAnimating no longer reports the countdown.
        _timeToRemake.reset();
        // A move whose frame never came, as in a lab that did not draw meanwhile, is made from its start now.
        RemakeMovesLongerThan(-std::numeric_limits<double>::infinity());
        _handAnimation->InvokeIsHandAnimatingChangedHandlers();
    }
    // Waiting steps return before this loop, so a move made again keeps its saved seconds until
    // the lab goes on.
    for (MoveUnderWay& move : _movesUnderWay) {
        if (!move.IsSaved && move.Seconds) {
            *move.Seconds += deltaTime;
        }
    }
    return false;
}

// Before the countdown starts, a single timed saved move is enough to make the next step wait.
bool Player::IsRemakingSavedMoves() const {
    if (!_timeToRemake) {
        return std::ranges::any_of(_movesUnderWay, &MoveUnderWay::IsToRemake);
    }
    // The test of StepMovesUnderWay made one step ahead, taking the next step to be as long as the
    // last. With steps of 0.1, 0.1 left gives 0.0 and still waits, while 0.0 left gives -0.1 and
    // does not.
    return *_timeToRemake - _stepSeconds > -_stepSeconds / 2;
}

// The frame's own time is ignored, because the countdown runs in lab steps.
void Player::RemakeDueMoves(double) {
    if (_timeToRemake) {
        // Half a step of slack picks the nearest step. With steps of 0.1, a move saved at 0.2 is
        // passed over while 0.3 is left, as 0.2 is not above 0.25, and begins when 0.2 is left, as
        // 0.2 is above 0.15.
        RemakeMovesLongerThan(*_timeToRemake - _stepSeconds / 2);
    }
}

void Player::RemakeMovesLongerThan(double seconds) {
    const auto isDue = [seconds](const MoveUnderWay& move) { return move.IsToRemake() && *move.Seconds > seconds; };
    std::vector<MoveUnderWay> due;
    std::ranges::copy_if(_movesUnderWay, std::back_inserter(due), isDue);
    // The due moves leave the list before any is made again, because making one adds a live record
    // to the same list. The loop below therefore runs over the copy.
    std::erase_if(_movesUnderWay, isDue);
    for (const MoveUnderWay& move : due) {
        RemakeSavedMove(move);
    }
}

/// What the hand's getting there does, as for the move that a click began: its placeholder hears of it.
Callback Player::ArrivalAt(Object& owner, const SavedMoveParts& parts, HandMove move, HandType hand) {
    // The place and the element are captured by value, so the callback does not depend on the
    // parts, which may be gone when the hand arrives. A pour has no place, so this must not be
    // used for one.
    return {owner,
            [place = parts.Place, element = parts.Moved, move, hand] { place->OnHandArrived(move, *element, hand); }};
}

// The ids are looked up afresh each time. Callers tell a pour by its Source, which is set for
// pours alone; Place is set for the other moves alone.
std::optional<Player::SavedMoveParts> Player::FindPartsOf(const MoveUnderWay& move) const {
    const Ptr<Core::HierarchicalDictionary> lookup = GetEngineRoot()->GetLookup();
    SavedMoveParts parts{.MovingHand = GetHandByType(move.Hand), .Moved = Cast<Element>(lookup->Find(move.ElementId))};
    const Ptr<Element> other = Cast<Element>(lookup->Find(move.PlaceholderId));
    if (!parts.MovingHand || !parts.Moved || !other) {
        return std::nullopt;
    }
    if (move.Move == HandMove::Pour || move.Move == HandMove::PourMixtures) {
        // For a pour, the element id names the source container and the placeholder id the target
        // container.
        parts.Source = Cast<Container>(parts.Moved);
        parts.Target = Cast<Container>(other);
        parts.Drop = Make<Triggers::DropEventArgs>(move.Hand, Cast<Element>(lookup->Find(move.DropTargetId)));
        return parts.Source && parts.Target ? std::optional(parts) : std::nullopt;
    }
    parts.Place = Cast<Placeholder>(other);
    return parts.Place ? std::optional(parts) : std::nullopt;
}

// The move is asked for again as the click asked for it, with what its arrival does then; or, once it had got there,
// its way back from where the hand had set out.
void Player::RemakeSavedMove(const MoveUnderWay& move) {
    if (move.HasArrived) {
        // Without a view the hand rests already.
        if (GetHandByType(move.Hand) && OnReturnHand.HasHandlers()) {
            MoveUnderWay remade = move;
            // As a live record it is counted by the steps and found by EndMoveUnderWay. It keeps
            // its saved seconds and its way back.
            remade.IsSaved = false;
            // Added before the hand is sent back, so the record is already there when the request
            // goes out.
            _movesUnderWay.push_back(remade);
            _handAnimation->ReturnHand(move.Hand, move.WayBackFrom);
        }
        return;
    }
    const std::optional<SavedMoveParts> parts = FindPartsOf(move);
    if (!parts) {
        return;
    }
    // Captures local variables by reference, so it must run before this method returns; a handler
    // of OnRemakeInHandsFrame must not keep it for later.
    const Callback remake{
        *this, [this, &move, &parts] {
            if (parts->Source) {
                parts->Source->StartPour(*parts->Target, move.Move, move.SoundId, move.Amount, *parts->Drop);
                return;
            }
            const Callback arrived = ArrivalAt(*parts->Place, *parts, move.Move, move.Hand);
            if (move.Move == HandMove::PickUp) {
                // The element is taken from where it stands now, while its arrival is told to the
                // placeholder that the save named.
                _handAnimation->TransferElement(parts->Moved, parts->Moved->GetParent<Placeholder>(), parts->MovingHand,
                                                arrived);
            } else {
                _handAnimation->TransferElement(parts->Moved, parts->MovingHand, parts->Place, arrived);
            }
        }};
    // The move worked out where it went from the hands' frame as it set out, which the learner may have turned since.
    if (OnRemakeInHandsFrame.HasHandlers() && !move.SetOutFrame.empty()) {
        OnRemakeInHandsFrame(move.SetOutFrame, remake);
    } else {
        remake();
    }
    // The move goes on from as far as the save had it once the lab goes on.
    if (const auto remade = std::ranges::find_if(
            _movesUnderWay, [&](const MoveUnderWay& live) { return live.Hand == move.Hand && !live.IsSaved; });
        remade != _movesUnderWay.end()) {
        // The record made by the new start counts from zero, so a move saved at 0.5 seconds gets
        // its 0.5 back. When no live record was left, as when nothing began, there is nothing to
        // set.
        remade->Seconds = move.Seconds;
    }
}

void Player::TakeUpSavedMoves() {
    // Each kept value is emptied before its event is raised, so later steps that call this raise
    // nothing more.
    if (const std::optional<float> zoomed = std::exchange(_fieldOfViewToRestore, std::nullopt)) {
        OnRestoreFieldOfView(*zoomed);
    }
    if (const std::optional<ViewTurn> turn = std::exchange(_turnToTakeUp, std::nullopt)) {
        OnTakeUpTurn(*turn);
    }
    if (const std::optional<ViewFlight> flight = std::exchange(_flightToTakeUp, std::nullopt)) {
        OnTakeUpFlight(*flight);
    }
    // Timed saved moves are left alone here; RemakeMovesLongerThan takes those.
    const auto isUntimed = [](const MoveUnderWay& move) { return move.IsSaved && !move.Seconds; };
    if (std::ranges::none_of(_movesUnderWay, isUntimed)) {
        return;
    }
    std::vector<MoveUnderWay> saved;
    // The moves are taken out of the list first and finished afterwards, so whatever the arrivals
    // set off can change the list freely.
    std::erase_if(_movesUnderWay, [&](const MoveUnderWay& move) {
        if (isUntimed(move)) {
            saved.push_back(move);
        }
        return isUntimed(move);
    });
    for (const MoveUnderWay& move : saved) {
        FinishSavedMove(move);
    }
}

void Player::FinishSavedMove(const MoveUnderWay& move) {
    // A move that had arrived has done its work already; finishing it again would do that work
    // twice.
    const std::optional<SavedMoveParts> parts = move.HasArrived ? std::nullopt : FindPartsOf(move);
    if (!parts) {
        return;
    }
    if (parts->Source) {
        parts->Source->FinishPour(*parts->Target, move.Move, move.SoundId, move.Amount, *parts->Drop);
        return;
    }
    const Callback arrived = ArrivalAt(*this, *parts, move.Move, move.Hand);
    const bool isPickUp = move.Move == HandMove::PickUp;
    const bool isTrashing = move.Move == HandMove::Trash;
    const Ptr<Placeholder> hand = parts->MovingHand.Get();
    const Ptr<Placeholder> place = parts->Place.Get();
    // The contact is made without moving a hand. A pickup goes from the place to the hand, a drop
    // from the hand to the place, and a throw-away from the hand to nothing; its bin still hears
    // of it through the arrival callback.
    Helpers::PlayerHandAnimations::MakeContact(isPickUp, isTrashing, *parts->Moved, isPickUp ? place : hand,
                                               isPickUp     ? hand
                                               : isTrashing ? nullptr
                                                            : place,
                                               arrived);
}

// Like the other hand actions below, this uses the hand animation without a check, so
// ResetPlayerHandAnimation must have run before.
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

// The old value is compared before the new one is set, so the log gets a line only when the state
// really changes.
void Player::OnHandAnimatingChanged() {
    const bool isAnimating = IsHandsAnimating();
    // A hand at rest takes the next click and lets the view turn again: the log tells when that is.
    if (isAnimating != Get(IsHandsAnimatingProperty)) {
        DebugHelper::Log(LogCategory::General, isAnimating ? "Hands busy" : "Hands at rest");
    }
    SetProtected(IsHandsAnimatingProperty, isAnimating);
}

// Can be asked before a hand animation is set. Stubs count only while Kelvo is not available.
bool Player::IsHandsAnimating() const {
    // A hand that makes again a move that the save broke into is busy from the start.
    return (_handAnimation && _handAnimation->IsHandsAnimating()) || IsRemakingSavedMoves() ||
           (!_stubInstances.empty() && !Helpers::KelvoHelper::IsKelvoAvailable());
}

void Player::ResetPlayerHandAnimation(bool showHands) {
    if (showHands) {
        ResetPlayerHandAnimation(*Make<Helpers::PlayerHandAnimations::DefaultPlayerHandAnimation>(*this));
    } else {
        ResetPlayerHandAnimation(*Make<Helpers::PlayerHandAnimations::BuilderPlayerHandAnimation>());
    }
}

// The old animation is unhooked before the new one is hooked up, so passing the same one twice
// does not double its requests.
void Player::ResetPlayerHandAnimation(IPlayerHandAnimation& playerHandAnimation) {
    if (_handAnimation) {
        StopRelaying(*_handAnimation, *this);
    }
    ForwardRequestsOf(playerHandAnimation);
    _handAnimation = playerHandAnimation;
    // The new animation may be at rest while the old one was busy, or the other way round, so the
    // bound property is worked out again.
    OnHandAnimatingChanged();
}

// Only pickup, drop and pour have a fallback for when no view listens. The other requests are
// passed straight on, so nothing here calls their callbacks without a listener.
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
    Relay(animation.OnReturnHand, *this, OnReturnHand);
}

// Without a view both callbacks run before this returns, the transfer first, so that whatever
// waits for the end finds the element already moved.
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
        // Without a view a throw-away is not completed at once: both callbacks wait until
        // OnBinClicked runs for this bin.
        _pendingDisposals.push_back({target, onTransfer, onDone});
        target->FollowClick({this, &Player::OnBinClicked});
    } else {
        onTransfer();
        onDone();
    }
}

// One call finishes one disposal, the oldest that waits for this bin.
void Player::OnBinClicked(Viewable& bin, Triggers::ClickEventArgs&) {
    bin.Click -= {this, &Player::OnBinClicked};
    const auto pending =
        std::ranges::find_if(_pendingDisposals, [&](const auto& disposal) { return disposal.Bin == &bin; });
    if (pending != _pendingDisposals.end()) {
        // Copied and erased before the callbacks run, because they may ask for another throw-away,
        // which would change the list under the iterator.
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

// Calls must pair up with StopAnimateHandToStub for each instance: a second start without a stop
// throws, and so does a stop without a start. The check comes before the change, so a failed call
// leaves the list as it was.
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
