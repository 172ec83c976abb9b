/*
 * Runs the assistant's moves. `MoveTo` picks a destination, marks the move as under way, stores
 * the completion callback and writes `MoveDestination`, whose change the view answers with the
 * actual motion. The view ends the move through `InvokeCompleteAction`, which runs the stored
 * callback and clears `IsMoving`. A second move is refused while one is under way, so
 * `CompleteAction` holds one move at a time.
 */
#include "viewmodels/scene/scenes/Assistant.h"

#include "foundation/extensions/ValueExtensions.h"
#include "model/scene/ElementModel.h"

namespace Zemra::Zarar::ViewModels {

using Helpers::Extensions::VectorExtensions::IsInfinity;

namespace {

// Shared by all assistants and overwritten by each `Init`. The reference is weak, so it does not
// keep an assistant alive.
struct LatestAssistant {
    Weak<Assistant> Instance;
};

} // namespace

const Property<bool> Assistant::IsMovingProperty{
    {.Flags = Flag::NonPersistent | Flag::EditorChangeable, .Changed = &Assistant::OnIsMovingChanged}};
const Property<std::string> Assistant::LookToPositionProperty{{.Flags = Flag::NonPersistent | Flag::EditorChangeable}};
const Property<float> Assistant::MovementSpeedProperty{{.Default = 1, .Flags = Flag::EditorChangeable}};
const Property<Model::Vector2> Assistant::MoveDestinationProperty{{.Default = Model::Vector2::Infinity()}};
const Property<bool> Assistant::IsLookingAtPlayerProperty{{.Flags = Flag::EditorChangeable}};
const Property<bool> Assistant::IsAutonomousProperty{{.Flags = Flag::WriteProtected | Flag::EditorChangeable}};
const Property<bool> Assistant::IsFlyingProperty{{.Flags = Flag::WriteProtected | Flag::EditorChangeable}};

void Assistant::Describe(TypeBuilder<Assistant>& type) {
    type.Property("IsMoving", IsMovingProperty)
        .Property("LookToPosition", LookToPositionProperty)
        .Property("MovementSpeed", MovementSpeedProperty)
        .Property("MoveDestination", MoveDestinationProperty)
        .Property("IsLookingAtPlayer", IsLookingAtPlayerProperty)
        .Property("IsAutonomous", IsAutonomousProperty)
        .Property("IsFlying", IsFlyingProperty)
        .Member("IsInstantMoving", &Assistant::IsInstantMoving, &Assistant::SetIsInstantMoving)
        .Implements<ICharacter>();
}

Ptr<Assistant> Assistant::GetInstance() {
    return Global<LatestAssistant>().Instance;
}

void Assistant::Init(Model::AssistantModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    Global<LatestAssistant>().Instance = this;
    // An autonomous assistant starts out turned to the learner, whatever the model says about
    // `IsLookingAtPlayer`.
    if (IsAutonomous()) {
        SetIsLookingAtPlayer(true);
    }
}

void Assistant::MoveTo(Ptr<Element> element, Model::Vector2 location, bool instant, const Callback& onMoveCompleted) {
    if (IsMoving()) {
        throw PlatformException("Assistant is already moving.");
    }
    // Chosen before any state changes: when this throws, `IsMoving` is still false and another
    // move can be asked for.
    const Model::Vector2 destination = ChooseDestination(element, location);
    SetIsMoving(true);
    _isInstantMoving = instant;
    // This and the instant flag must be in place before the destination is written, because the
    // view may read the flag, or report arrival, while it handles that change. The caller's
    // callback runs before `IsMoving` falls, so it still sees the move as under way.
    CompleteAction = {this, [this, onMoveCompleted] {
                          if (onMoveCompleted) {
                              onMoveCompleted();
                          }
                          SetIsMoving(false);
                      }};
    // The property's own comparison decides, because a change that it does not announce would never complete.
    if (IsInfinity(GetMoveDestination()) || GetMoveDestination() != destination) {
        SetMoveDestination(destination);
    } else {
        // Asked to go to (2, 3) with the destination already (2, 3), the property would announce
        // nothing and the view would never report arrival, so the move completes here.
        InvokeCompleteAction();
    }
}

// A finite location wins even when an element is given. The element's position is read once, so
// the assistant does not follow an element that moves later.
Model::Vector2 Assistant::ChooseDestination(Ptr<Element> element, Model::Vector2 location) const {
    if (!IsInfinity(location)) {
        return location;
    }
    if (!element) {
        throw ElementException(this, "Can't move {0} to nowhere, please provide either an Element or a Location",
                               GetId());
    }
    if (IsInfinity(element->GetPosition())) {
        throw ElementException(this, "Can't move {0} to nowhere, please provide an element with valid Location",
                               GetId());
    }
    return element->GetPosition();
}

void Assistant::InvokeCompleteAction() {
    // Cleared first, because the end of one move may start the next.
    if (const Callback complete = std::exchange(CompleteAction, nullptr)) {
        complete();
    }
}

// A view that is shown anew has missed the earlier change of destination. The handlers are run
// again without a new value, and as an instant move, so that the assistant stands at its
// destination instead of walking there again.
void Assistant::OnShow() {
    Super::OnShow();
    if (!IsInfinity(GetMoveDestination())) {
        _isInstantMoving = true;
        InvokePropertyChangedHandlersOnce(MoveDestinationProperty);
    }
}

} // namespace Zemra::Zarar::ViewModels
