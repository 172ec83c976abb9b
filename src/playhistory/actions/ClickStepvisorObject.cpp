/*
 * Triggers the mouse pick actions that watch one scene object, in stages spread over updates. Once
 * media is playing the object is looked up by its full name, once it is active the picks aimed at
 * it are collected, and the first pick found active is entered, which completes the step. The
 * fields _target and _picks mark how far this has come, and DoInvoke sets both back.
 */
#include "playhistory/actions/ClickStepvisorObject.h"

#include "engine/IEngine.h"
#include "foundation/scene/KelvoExtensions.h"
#include "model/actions/InteractionActionModels.h"
#include "platform/statemachine/MousePickEvent.h"
#include "platform/statemachine/StateMachine.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::ViewModels::Actions {

using Ombrelk::Stepvisor::Actions::MousePickEvent;
namespace KelvoExtensions = Helpers::Extensions::KelvoExtensions;

const Property<std::string> ClickStepvisorObject::GameObjectNameProperty{
    {.Flags = Flag::EditorChangeable | Flag::Internal}};

void ClickStepvisorObject::Describe(TypeBuilder<ClickStepvisorObject>& type) {
    type.Property("GameObjectName", GameObjectNameProperty);
}

void ClickStepvisorObject::Init(Model::Actions::ClickStepvisorObjectModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

void ClickStepvisorObject::DoInvoke() {
    // If media is already playing, a wrong name throws here instead of on a later update.
    _target = GetEngineRoot()->GetMediaCenter()->IsMediaPlaying() ? &FindObject() : nullptr;
    _picks.reset();
    Super::DoInvoke();
}

void ClickStepvisorObject::InternalUpdate(double) {
    if (!_target && GetEngineRoot()->GetMediaCenter()->IsMediaPlaying()) {
        _target = FindObject();
    }
    // An empty list still counts as collected, so the search through the state machines runs once
    // per invocation.
    if (!_picks && _target && _target->IsActiveInHierarchy()) {
        WatchPicksOf(*_target);
    }
    for (const Ptr<MousePickEvent> pick : _picks.value_or(std::vector<Weak<MousePickEvent>>())) {
        // Picks are held weakly, so destroyed ones are passed over. If none is active yet, the
        // same list is tried again on the next update.
        if (pick && pick->IsActive()) {
            pick->OnEnter();
            Complete();
            return;
        }
    }
}

// Throws when the manager, the animation root or a matching object is missing, so callers always
// get a valid reference.
Kelvo::GameObject& ClickStepvisorObject::FindObject() const {
    const auto hasTheName = [this](const Kelvo::Transform& transform) {
        return KelvoExtensions::GetFullName(transform.GetGameObject()) == GetGameObjectName();
    };
    const auto manager = GetEngineRoot()->GetMediaCenter()->GetMediaManager();
    if (const auto root = manager ? manager->GetAnimRoot() : nullptr) {
        if (const auto found = KelvoExtensions::FindChildRecursivelyBreadthFirst(*root, hasTheName)) {
            return *found;
        }
    }
    throw PlatformException("No GameObject with Id: {0}", GetGameObjectName());
}

void ClickStepvisorObject::WatchPicksOf(Kelvo::GameObject& target) {
    // An object without a state machine of its own passes; one whose own machine is disabled is an
    // error.
    if (const auto own = target.GetComponent<Kelvo::StateMachine>(); own && !own->IsEnabled()) {
        throw PlatformException(KelvoExtensions::GetFullName(target));
    }
    _picks.emplace();
    // Starts at the root of the hierarchy because the machine that watches the object may sit on a
    // different one.
    for (const auto machine : target.GetTransform().GetRoot().GetComponentsInChildren<Kelvo::StateMachine>(true)) {
        for (const Ptr<MousePickEvent> pick : machine->GetActions<MousePickEvent>()) {
            if (pick->GetTarget(pick->Target) == &target) {
                pick->OverrideRaycast = true;
                _picks->emplace_back(pick);
            }
        }
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
