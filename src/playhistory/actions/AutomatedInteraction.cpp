/*
 * Works out which element an automated step acts on. TryFindTarget reads the Target property and
 * branches on what it finds: a collection is searched for the first element that passes the click
 * conditions and suits what the primary hand holds, a placeholder is narrowed to a place or its
 * content, and other values are cast to an element. The click conditions serve as templates that
 * are copied, aimed at one candidate, evaluated and thrown away. No result is kept between calls,
 * so a later call can return another element as the scene changes.
 */
#include "playhistory/actions/AutomatedInteraction.h"

#include "core/bindings/BindingHelper.h"
#include "core/collections/IObservableCollection.h"
#include "core/markup/IMarkupExtensionFactory.h"
#include "core/markup/MarkupExtension.h"
#include "engine/IEngine.h"
#include "model/actions/InteractionActionModels.h"
#include "model/conditions/ConditionModels.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/scene/containers/Container.h"
#include "viewmodels/scene/containers/ContentCollection.h"
#include "viewmodels/scene/placeholders/Hand.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "viewmodels/scene/surfaces/FlatContainer.h"

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

// Applied to candidates from a collection. An empty hand gives no tool, so a clickable candidate
// passes. With two containers the tool's amount picks the rule: above 0 the vessel must allow
// content transfer, at 0 it must allow content pickup.
bool IsUsableWith(Element& candidate, Ptr<Element> held) {
    if (!candidate.IsClickEnabled()) {
        return Is<FlatContainer>(candidate);
    }
    const Ptr<Container> vessel = Cast<Container>(candidate);
    const Ptr<Container> tool = Cast<Container>(held);
    if (!vessel || !tool) {
        return true;
    }
    return tool->GetContents()->GetAmount() > 0 ? vessel->GetAllowContentTransfer() : vessel->GetAllowContentPickup();
}

/// Goes down through racks and holders for as long as their first place can be clicked.
Placeholder& FindInnermost(Placeholder& outer) {
    Ptr<Placeholder> innermost = outer;
    // An empty outer place yields an empty list, which skips the loop and returns the outer place
    // itself.
    auto nested =
        outer.GetCurrentElement() ? outer.GetCurrentElement()->GetChildPlaceholders() : std::vector<Ptr<Placeholder>>();
    // Only the front place is tested. If it cannot be clicked the descent ends, even when a later
    // place could be.
    while (!nested.empty() && nested.front()->IsClickEnabled()) {
        innermost = nested.front();
        nested = innermost->GetChildPlaceholders();
    }
    return *innermost;
}

// Returns the place itself when it is empty, otherwise a free sibling for a held container that
// cannot pick up, otherwise the element in the place.
Ptr<Element> FindTargetIn(Placeholder& outer, Ptr<Element> held) {
    Placeholder& place = FindInnermost(outer);
    if (!place.GetCurrentElement()) {
        return place;
    }
    // What cannot take anything up is to be put down, so it needs a free place.
    if (const Ptr<Container> tool = Cast<Container>(held);
        tool && !tool->GetAllowContentPickup() && place.GetParentElement()) {
        // The first free sibling wins. If all are taken, the search falls through to the element
        // that occupies the place.
        for (const Ptr<Placeholder> sibling : place.GetParentElement()->GetChildPlaceholders()) {
            if (!sibling->GetCurrentElement()) {
                return sibling;
            }
        }
    }
    return place.GetCurrentElement();
}

} // namespace

const Property<Ref<Model::Conditions::CompositeConditionModel>> AutomatedInteraction::ClickConditionsProperty{
    {.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Value> AutomatedInteraction::TargetProperty{{.Flags = Flag::EditorChangeable}};

void AutomatedInteraction::Describe(TypeBuilder<AutomatedInteraction>& type) {
    type.Property("ClickConditions", ClickConditionsProperty).Property("Target", TargetProperty);
}

// With the element id "cup", a plain target is replaced by "cup", while a binding expression gains
// an ElementId parameter of "cup". A binding that cannot be parsed, or that refuses the added
// parameter, is returned unchanged.
std::string AutomatedInteraction::GenerateConditionModelTarget(const std::string& conditionTarget,
                                                               const std::string& elementId) {
    namespace BindingHelper = Helpers::Ploma::BindingHelper;
    if (!BindingHelper::IsBindingExpression(conditionTarget)) {
        return elementId;
    }
    auto parameters = BindingHelper::TryGetBindingInfo(conditionTarget);
    if (!parameters || !parameters->TryAdd("ElementId", elementId)) {
        return conditionTarget;
    }
    return BindingHelper::ToBindingString(*parameters, false);
}

void AutomatedInteraction::Init(Model::Actions::AutomatedInteractionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
}

std::string AutomatedInteraction::GetTargetBindingString() const {
    const auto& model = GetModel<Model::Actions::AutomatedInteractionModel>();
    return ModelRemoval::ModelRemovalHelper::GetBindingString(*this, TargetProperty, model.Target.value_or(""));
}

Ptr<Element> AutomatedInteraction::TryFindTarget() {
    const Value target = GetTarget();
    if (const auto candidates = Cast<Interfaces::IObservableCollection>(target)) {
        for (const Value& item : candidates->ToValues()) {
            const Ptr<Element> candidate = Cast<Element>(item);
            if (candidate && MeetsClickConditions(*candidate) && IsUsableWith(*candidate, GetHeldElement())) {
                return candidate;
            }
        }
        return nullptr;
    }
    // Tested before the cast to Element because a placeholder is an element too and would
    // otherwise be returned without looking inside. A target that is no element gives null, which
    // lets Click try it as a button.
    const Ptr<Placeholder> place = Cast<Placeholder>(target);
    return place ? FindTargetIn(*place, GetHeldElement()) : Cast<Element>(target);
}

void AutomatedInteraction::OnLoad() {
    Super::OnLoad();
    // Only a missing target gets the default binding. An empty text in the model counts as present
    // and is left alone.
    if (!GetModel<Model::Actions::AutomatedInteractionModel>().Target) {
        ReplaceMarkupExtension(TargetProperty,
                               GetEngineRoot()->GetMarkupExtensionFactory()->CreateForOwner(*this, "{Binding}"));
    }
}

Ptr<Element> AutomatedInteraction::GetHeldElement() const {
    const Ptr<Player> player = GetEngineRoot()->GetPlayer();
    return player && player->GetPrimaryHand() ? player->GetPrimaryHand()->GetCurrentElement() : nullptr;
}

bool AutomatedInteraction::MeetsClickConditions(const Element& candidate) {
    if (!GetClickConditions()) {
        return true;
    }
    // Works on deep copies, so the shared models keep their original targets for the next
    // candidate.
    const auto aimed = Make<Model::Conditions::CompositeConditionModel>();
    for (const auto model : *GetClickConditions()->Conditions) {
        if (const auto copy = Cast<Model::Interfaces::ITargetModel>(model->DeepCopy())) {
            copy->SetTarget(GenerateConditionModelTarget(copy->GetTarget(), candidate.GetId()));
            aimed->Conditions->AddValue(copy);
        }
    }
    // Conditions without a target are not copied. If none remain, the candidate is refused, unlike
    // the case without click conditions above, which accepts it.
    if (aimed->Conditions->IsEmpty()) {
        return false;
    }
    const auto condition = Helpers::ConditionHelper::CreateCondition(Ptr<Model::Conditions::ConditionModel>(aimed),
                                                                     *this, *GetEngineRoot());
    // The condition lives for this one check: it is activated before it is asked, then deactivated
    // and destroyed so that none pile up per candidate.
    condition->Activate();
    const bool isMatch = condition->IsMatch();
    condition->Deactivate();
    condition->Destroy();
    return isMatch;
}

} // namespace Zemra::Zarar::ViewModels::Actions
