/*
 * Sends a character to an element or a position over several update steps. Invoking only clears
 * old state; InternalUpdate starts the move once the character stands still and no focus change is
 * in progress, and OnArrived completes an action that waits. The IsMoving flag in the model
 * carries a player's unfinished move into a save, and TryResume reads it to wait for the view to
 * settle instead of moving again. StopWaitingForMove resets both waiting fields and that flag
 * together.
 */
#include "viewmodels/actions/lab/MoveTo.h"

#include <cmath>

#include "engine/IEngine.h"
#include "engine/managers/FocusManager.h"
#include "foundation/Exceptions.h"
#include "model/actions/SceneActionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/scene/elements/Element.h"
#include "viewmodels/scene/placeholders/ICharacter.h"
#include "viewmodels/scene/placeholders/Player.h"

namespace Zemra::Zarar::ViewModels::Actions {

const Property<bool> MoveTo::WaitProperty{{.Default = true, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<bool> MoveTo::InstantlyProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
// Infinity stands for no position given, which lets (0, 0) be a real destination.
// EnsureValidTarget wants both coordinates finite, so a position with one infinite coordinate
// counts as missing.
const Property<Model::Vector2> MoveTo::PositionProperty{
    {.Default = Model::Vector2::Infinity(), .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<Weak<Element>> MoveTo::ElementProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};
const Property<Weak<Interfaces::ICharacter>> MoveTo::TargetCharacterProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};

void MoveTo::Describe(TypeBuilder<MoveTo>& type) {
    type.Property("Wait", WaitProperty)
        .Property("Instantly", InstantlyProperty)
        .Property("Position", PositionProperty)
        .Property("Element", ElementProperty)
        .Property("TargetCharacter", TargetCharacterProperty);
}

void MoveTo::BeginMove() {
    if (EnsureValidTarget()) {
        DoMove();
    }
}

void MoveTo::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetCharacterProperty, "{Binding Player, ElementId=Engine}");
}

void MoveTo::DoInvoke() {
    // A waiting flag left over from an earlier run would keep InternalUpdate from ever starting
    // the new move.
    StopWaitingForMove();
    Super::DoInvoke();
}

bool MoveTo::TryResume() {
    _isWaitingForResumedMove = GetModel<Model::Actions::MoveToModel>().IsMoving;
    // Both fields are set, so the resumed move counts as already begun. If the model was not
    // moving, both are false and InternalUpdate starts a move in the usual way.
    _isWaitingForMove = _isWaitingForResumedMove;
    if (_isWaitingForResumedMove) {
        GetEngineRoot()->GetFocusManager()->FocusedElementChangingFinished += {this, &MoveTo::ArriveUnlessTheViewMoves};
    }
    return Super::TryResume();
}

void MoveTo::InternalUpdate(double) {
    if (_isWaitingForResumedMove) {
        ArriveUnlessTheViewMoves();
        return;
    }
    // The waiting flag is tested first, so a character that disappears during a move does not
    // raise an error here. A character or view that is busy just postpones the start to a later
    // step.
    if (!_isWaitingForMove && !RequireCharacter().IsMoving() &&
        !GetEngineRoot()->GetFocusManager()->IsFocusInProgress()) {
        BeginMove();
    }
}

bool MoveTo::EnsureValidTarget() const {
    if (!GetElementToMove() && !(std::isfinite(GetPosition().X) && std::isfinite(GetPosition().Y))) {
        throw ElementException(
            this,
            "Trying to call MoveTo with no Element provided (or Element not found). Please specify a "
            "valid Element ID in the Element property. Current value is \"{0}\" which is not valid.",
            GetAuthoredText(*this, ElementProperty));
    }
    return true;
}

void MoveTo::DoMove() {
    Interfaces::ICharacter& character = RequireCharacter();
    // The learner goes where the camera of a focused element stands: a position alone gives it nowhere to go.
    if (!GetElementToMove() && Is<Player>(&character)) {
        const std::string place = GetEngineRoot()->PlaceOfModel(GetModel());
        throw ElementException(
            this,
            "{0}{1}{2} moves the learner only to an Element, and has none to go to (Element=\"{3}\"): "
            "a Position is where an assistant walks. Name the Element to focus, or give "
            "TargetCharacter=\"{{Binding ElementId=...}}\" an Assistant.",
            place, place.empty() ? "" : ": ", RuntimeType().GetName(), GetAuthoredText(*this, ElementProperty));
    }
    character.MoveTo(GetElementToMove(), GetPosition(), GetInstantly(), {this, &MoveTo::OnArrived});
    // The character may report its arrival from within the call above. The action has then
    // completed already, and setting the waiting flags now would leave them stale.
    if (!IsRunning()) {
        return;
    }
    if (GetWait()) {
        _isWaitingForMove = true;
        // The focus manager keeps the learner's move in a save; an assistant walks again from where it stands.
        SetIsMoving(Is<Player>(&character));
    } else {
        // The action ends while the character is still on its way. OnArrived sees that Wait is off
        // and completes nothing.
        Complete();
    }
}

Interfaces::ICharacter& MoveTo::RequireCharacter() const {
    if (!GetTargetCharacter()) {
        throw ElementException(this, "Trying to call MoveTo for TargetId \"{0}\" which is not an Assistant or a Player",
                               GetAuthoredText(*this, TargetCharacterProperty));
    }
    return *GetTargetCharacter();
}

// Without `Wait`, an arrival may belong to an earlier run, and must not end one that has yet to move.
void MoveTo::OnArrived() {
    StopWaitingForMove();
    if (IsRunning() && GetWait()) {
        Complete();
    }
}

// However the action ends, a later save does not take it for one on its way.
void MoveTo::Complete() {
    // Clearing comes first, so that if completing starts this action again, the state of the new
    // run is not wiped.
    StopWaitingForMove();
    Super::Complete();
}

void MoveTo::Fail(std::exception_ptr exception) {
    StopWaitingForMove();
    Super::Fail(std::move(exception));
}

void MoveTo::StopWaitingForMove() {
    _isWaitingForMove = false;
    _isWaitingForResumedMove = false;
    SetIsMoving(false);
}

// The resumed move ends as the view comes to rest, when the lab opens or later.
void MoveTo::ArriveUnlessTheViewMoves() {
    const Ptr<Interfaces::IFocusManager> focus = GetEngineRoot()->GetFocusManager();
    // Reached both from the focus event and from each update, so the flag lets only the first
    // arrival count. Moves still to be resumed are checked as well, because the view can be at
    // rest before the resumed move has started.
    if (!_isWaitingForResumedMove || focus->HasMovesToResume() || focus->IsFocusInProgress()) {
        return;
    }
    focus->FocusedElementChangingFinished -= {this, &MoveTo::ArriveUnlessTheViewMoves};
    OnArrived();
}

void MoveTo::SetIsMoving(bool value) {
    // Stored in the model rather than in a field, because TryResume reads it back from there.
    GetModel<Model::Actions::MoveToModel>().IsMoving = value;
}

// Worked out from the current focus at each call, so the answer can change once a move shifts the
// focus. It is null when nothing is focused or the enclosing focusable is not an Element, and the
// Element property is not consulted.
Ptr<Element> ZoomOut::GetElementToMove() const {
    const Ptr<Focusable> focused = GetEngineRoot()->GetFocusManager()->GetFocusedObject();
    return focused ? Cast<Element>(focused->GetFocusableParent()) : nullptr;
}

bool ZoomOut::EnsureValidTarget() const {
    // During a replay, a missing enclosing element makes BeginMove do nothing, and the next update
    // tries again. Otherwise the base check throws, unless a finite position was given.
    if (GetEngineRoot()->GetSetup()->IsPlayHistoryReplayMode() && !GetElementToMove()) {
        return false;
    }
    return Super::EnsureValidTarget();
}

} // namespace Zemra::Zarar::ViewModels::Actions
