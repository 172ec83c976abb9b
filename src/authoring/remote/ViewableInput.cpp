/*
 * Turns pointer input on a scene object into events about its viewable, and decides whether the
 * object's collider can be hit. In Edit mode the collider follows votes cast by named sources; in
 * other modes it follows the state the simulation last asked for, which is remembered meanwhile.
 * Set the viewable before OnStart, which chooses helper components by its type, and call
 * Initialize to supply the builder, without which nothing counts as Edit mode. OnDestroy undoes
 * the subscriptions made by Initialize.
 */
#include "authoring/remote/ViewableInput.h"

#include "authoring/protocol/IBuilder.h"
#include "authoring/remote/BuilderElementVisibilityBinding.h"
#include "authoring/remote/BuilderPlaceholderComponent.h"
#include "authoring/services/WorkFlowService.h"
#include "engine/IEngine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "viewmodels/scene/placeholders/Placeholder.h"
#include "viewmodels/scene/surfaces/Surface.h"
#include "views/scene/components/ColliderEnabler.h"
#include "views/scene/components/QuintorElement.h"

namespace Zemra::Zarar::Builder::Components {

namespace {

// Kept outside the component, so one switch governs the input of all instances. It starts switched
// on.
struct ViewableInputState {
    bool Enable = true;
};

} // namespace

void ViewableInput::Describe(TypeBuilder<ViewableInput>& type) {
    type.Method("OnClick", &ViewableInput::OnClick)
        .Method("OnDoubleClick", &ViewableInput::OnDoubleClick)
        .Method("OnDragStart", &ViewableInput::OnDragStart)
        .Method("OnDrag", &ViewableInput::OnDrag);
}

bool ViewableInput::GetEnable() {
    return Global<ViewableInputState>().Enable;
}

// Affects only the events, through IsEditable. Colliders and votes stay as they are.
void ViewableInput::SetEnable(bool value) {
    Global<ViewableInputState>().Enable = value;
}

Ptr<ViewModels::Viewable> ViewableInput::GetViewable() const {
    return _viewable;
}

void ViewableInput::SetViewable(Ptr<ViewModels::Viewable> viewable) {
    _viewable = viewable;
}

// Can be called again: the builder is replaced, but the flag keeps the handlers from being added
// twice, which would run each reaction twice.
void ViewableInput::Initialize(Interfaces::IBuilder& builder) {
    _builder = &builder;
    if (!_isSubscribed) {
        if (const Ptr<Services::WorkFlowService> workFlow = builder.GetWorkFlowService()) {
            workFlow->AddHandler(Services::WorkFlowService::BuilderModeProperty,
                                 {this, &ViewableInput::OnBuilderModeChanged});
        }
        GetGameObject().GetOrAddComponent<Zarar::Components::ColliderEnabler>().EnabledChanged +=
            {this, &ViewableInput::OnCollidersEnabledChanged};
        _isSubscribed = true;
    }
    // Called for its side effect: it records the collider's present state as the play mode state
    // before any vote changes it.
    GetCollider();
}

// A source has one vote, and voting again overwrites it. The result is computed in any mode but
// reaches the collider only in Edit mode.
void ViewableInput::SetIsClickable(std::string_view voteSource, bool value) {
    _isClickableVotes[std::string(voteSource)] = value;
    _isClickable = ComputeIsClickable();
    ApplyIsClickable();
}

// An empty result means the source has not voted, which differs from a vote of false.
std::optional<bool> ViewableInput::GetVote(std::string_view voteSource) const {
    const bool* vote = _isClickableVotes.Find(std::string(voteSource));
    return vote ? std::optional<bool>(*vote) : std::nullopt;
}

// Votes are ranked, not counted. A false from the placeholder strategy or the focus service wins
// outright; otherwise the visibility binding's vote decides; without one, any false blocks. So
// visibility true plus false from some other source gives true, but visibility true plus false
// from the focus service gives false. No votes at all gives true.
bool ViewableInput::ComputeIsClickable() const {
    for (const std::string_view veto : {VoteSourcePlaceholderFactoryStrategy, VoteSourceBuilderFocusService}) {
        if (const bool* vote = _isClickableVotes.Find(std::string(veto)); vote && !*vote) {
            return false;
        }
    }
    if (const bool* vote = _isClickableVotes.Find(std::string(VoteSourceBuilderElementVisibilityBinding))) {
        return *vote;
    }
    for (const auto& [source, vote] : _isClickableVotes) {
        if (!vote) {
            return false;
        }
    }
    return true;
}

// Looks the collider up afresh, since it can be replaced during the object's life. Only when it
// differs from the remembered one is its enabled state taken as the play mode state; reading it on
// each call would mistake a state set by votes for the simulation's wish.
Ptr<Kelvo::Collider> ViewableInput::GetCollider() {
    const Ptr<Kelvo::Collider> collider = GetComponent<Kelvo::Collider>();
    if (collider != _collider.Get()) {
        _collider = collider;
        if (collider) {
            _isClickableInPlayMode = collider->IsEnabled();
        }
    }
    return collider;
}

// Without a builder or a workflow service this is false, so the object then behaves as in play
// mode.
bool ViewableInput::IsEditMode() const {
    const Ptr<Interfaces::IBuilder> builder = _builder;
    const Ptr<Services::WorkFlowService> workFlow = builder ? builder->GetWorkFlowService() : nullptr;
    return workFlow && workFlow->IsEditMode();
}

// The common gate of the four input handlers. It also guarantees a non-null viewable, which they
// dereference.
bool ViewableInput::IsEditable() const {
    return _viewable && _builder && GetEnable() && IsEditMode();
}

// Outside Edit mode the collider follows what the simulation wants; a surface takes its child surfaces along.
void ViewableInput::ApplyIsClickable() {
    // Nothing is lost by leaving early: the computed vote stays stored, and OnBuilderModeChanged
    // applies it on entering Edit mode.
    if (!GetCollider() || !IsEditMode()) {
        return;
    }
    SetColliderEnabled(_isClickable);
}

void ViewableInput::SetColliderEnabled(bool isEnabled) {
    const Ptr<Kelvo::Collider> collider = GetCollider();
    if (!collider) {
        return;
    }
    collider->SetEnabled(isEnabled);
    if (!Is<ViewModels::Surface>(_viewable.Get())) {
        return;
    }
    // Only direct children are visited, and only those marked as surfaces that have a collider.
    // Other child elements keep their own state.
    for (const Ptr<Kelvo::Transform>& child : GetTransform().GetChildren()) {
        const auto element = child->GetComponent<QuintorElement>();
        const auto childCollider = child->GetComponent<Kelvo::Collider>();
        if (element && childCollider && element->Type == QuintorElement::ElementTypes::Surface) {
            childCollider->SetEnabled(isEnabled);
        }
    }
}

// Swaps between the two remembered states. With votes giving true and a play mode state of false,
// the collider is on in Edit mode and off again after leaving it.
void ViewableInput::OnBuilderModeChanged() {
    if (GetCollider()) {
        SetColliderEnabled(IsEditMode() ? _isClickable : _isClickableInPlayMode);
    }
}

// The simulation switches the object's colliders as it plays; in Edit mode the votes keep their word.
void ViewableInput::OnCollidersEnabledChanged(bool isEnabled) {
    // Stored in Edit mode too, so the simulation's latest wish takes effect on leaving it. If it
    // switches off a collider that the votes allow, false is remembered here while the collider is
    // switched on again below.
    _isClickableInPlayMode = isEnabled;
    if (IsEditMode() && GetCollider()) {
        SetColliderEnabled(_isClickable);
    }
}

void ViewableInput::OnClick(Model::HandType /*hand*/) {
    if (IsEditable()) {
        ViewableClicked(*_viewable);
    }
}

void ViewableInput::OnDoubleClick() {
    if (IsEditable()) {
        ViewableDoubleClicked(*_viewable);
    }
}

void ViewableInput::OnDragStart() {
    if (IsEditable()) {
        Grabbed(*_viewable);
    }
}

// Passes on only the movement; listeners learn which viewable is meant from the Grabbed event at
// the start of the drag.
void ViewableInput::OnDrag(Kelvo::Vector2 delta) {
    if (IsEditable()) {
        Dragged(delta);
    }
}

void ViewableInput::OnStart() {
    const Ptr<ViewModels::Viewable> viewable = _viewable;
    const Ptr<Interfaces::IBuilder> builder = _builder;
    // The type is checked here once, so a viewable assigned later gets no helper components. The
    // GetComponent test avoids adding a second binding to an object that already has one.
    if (Is<ViewModels::Element>(viewable) && !GetComponent<BuilderElementVisibilityBinding>()) {
        auto& binding = GetGameObject().AddComponent<BuilderElementVisibilityBinding>();
        binding.SetEngineRoot(builder ? &builder->GetEngine() : nullptr);
        binding.Path = "IsVisibleInHierarchy";
    }
    if (const Ptr<ViewModels::Placeholder> placeholder = Cast<ViewModels::Placeholder>(viewable);
        placeholder && !GetComponent<BuilderPlaceholderComponent>()) {
        GetGameObject().AddComponent<BuilderPlaceholderComponent>().Initialize(*placeholder);
    }
}

void ViewableInput::OnDestroy() {
    // Clearing the flag while reading it makes the unsubscribing happen at most once, and skips it
    // if Initialize never ran.
    if (std::exchange(_isSubscribed, false)) {
        // Uses GetComponent, not the GetOrAddComponent of Initialize, so that teardown does not
        // create a component just to unsubscribe from it.
        if (const Ptr<Zarar::Components::ColliderEnabler> enabler =
                GetComponent<Zarar::Components::ColliderEnabler>()) {
            enabler->EnabledChanged -= {this, &ViewableInput::OnCollidersEnabledChanged};
        }
        const Ptr<Interfaces::IBuilder> builder = _builder;
        // The builder is held weakly and may already be gone, in which case there is no workflow
        // service to reach.
        if (const Ptr<Services::WorkFlowService> workFlow = builder ? builder->GetWorkFlowService() : nullptr) {
            workFlow->RemoveHandler(Services::WorkFlowService::BuilderModeProperty,
                                    {this, &ViewableInput::OnBuilderModeChanged});
        }
    }
    // The binding stays on the object, unbound; the marker goes with the component.
    if (const Ptr<BuilderElementVisibilityBinding> binding = GetComponent<BuilderElementVisibilityBinding>()) {
        binding->Destroy();
    }
    if (const Ptr<BuilderPlaceholderComponent> marker = GetComponent<BuilderPlaceholderComponent>()) {
        marker->DestroyImmediate();
    }
}

} // namespace Zemra::Zarar::Builder::Components
