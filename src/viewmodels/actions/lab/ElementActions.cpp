/*
 * Acts on a single target element by switching its state, blowing it up or discarding it. The base
 * action sets up the target binding in OnLoad, and the derived actions resolve it through
 * GetTargetElement after running the inherited DoInvoke. A missing target is an error for the
 * state switch and the discard, while the explosion passes over it quietly.
 */
#include "viewmodels/actions/lab/ElementActions.h"

#include "foundation/Exceptions.h"
#include "model/BaseModel.h"
#include "viewmodels/actions/values/ActionTargets.h"
#include "viewmodels/scene/elements/Element.h"

namespace Zemra::Zarar::ViewModels::Actions {

// The reference is weak, so the action does not keep its target alive. GetTargetElement can
// therefore return null when the action is invoked, which is why the derived actions test it
// first.
const Property<Weak<Element>> ElementAction::TargetElementProperty{
    {.Flags = Flag::Reference | Flag::EditorChangeable | Flag::Internal}};

void ElementAction::Describe(TypeBuilder<ElementAction>& type) {
    type.Property("TargetElement", TargetElementProperty);
}

void ElementAction::OnLoad() {
    Super::OnLoad();
    BindUnlessAuthored(*this, TargetElementProperty);
}

const Property<std::string> GotoState::StateIdProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};

void GotoState::Describe(TypeBuilder<GotoState>& type) {
    type.Property("StateId", StateIdProperty);
}

void GotoState::DoInvoke() {
    Super::DoInvoke();
    // The resolved target is null here, so the message quotes the authored binding text instead,
    // which shows the author what failed to resolve.
    if (!GetTargetElement()) {
        throw ElementException(
            GetModel(), "GotoState failed, as target specified has to be an Element. TargetElement binding is '{0}'",
            GetAuthoredText(*this, TargetElementProperty));
    }
    GetTargetElement()->GotoState(GetStateId());
}

const Property<float> ExplodeAction::ForceProperty{{.Default = 100, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> ExplodeAction::RadiusProperty{{.Default = 2, .Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<float> ExplodeAction::UpwardsModifierProperty{{.Flags = Flag::EditorChangeable | Flag::Internal}};
const Property<std::string> ExplodeAction::SourceIdProperty{
    {.Default = "Explosion_Chemical", .Flags = Flag::EditorChangeable | Flag::Internal}};

void ExplodeAction::Describe(TypeBuilder<ExplodeAction>& type) {
    type.Property("Force", ForceProperty)
        .Property("Radius", RadiusProperty)
        .Property("UpwardsModifier", UpwardsModifierProperty)
        .Property("SourceId", SourceIdProperty);
}

void ExplodeAction::DoInvoke() {
    Super::DoInvoke();
    // The pointer is fetched once, so the check and the call see the same element. An inactive
    // target is left alone without an error.
    if (const Ptr<Element> target = GetTargetElement(); target && target->IsActive()) {
        target->Explode(this);
    }
}

void DestroyItem::DoInvoke() {
    Super::DoInvoke();
    if (!GetTargetElement()) {
        throw ElementException(this, "Couldn't find item to destroy.");
    }
    GetTargetElement()->Discard();
}

} // namespace Zemra::Zarar::ViewModels::Actions
