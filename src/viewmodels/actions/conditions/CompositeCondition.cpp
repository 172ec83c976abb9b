/*
 * Combines the answers of child conditions into one `IsMatch`. Activation activates the children
 * and listens to their `IsMatch`; from then on a change in a child, in the list or in the match
 * option leads to `CheckIfIsMatch`, which has the children check themselves and counts those that
 * match. Three properties express the same rule, and their change handlers keep them in step: the
 * text `Match`, the option and the amount. In debug mode a failed check is logged once, until the
 * condition has matched again.
 */
#include "viewmodels/actions/conditions/CompositeCondition.h"

#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "model/conditions/ConditionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/conditions/EventConditions.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels::Conditions {

using Model::Enums::ConditionsMatch;

const Property<std::string> CompositeCondition::MatchProperty{
    {.Default = "All", .Flags = Flag::WriteProtected, .Changed = &CompositeCondition::OnMatchChanged}};
const Property<ConditionsMatch> CompositeCondition::MatchOptionProperty{
    {.Flags = Flag::NonPersistent | Flag::EditorChangeable | Flag::Internal,
     .Changed = &CompositeCondition::OnMatchOptionChanged}};
const Property<int> CompositeCondition::MatchAmountProperty{
    {.Flags = Flag::NonPersistent | Flag::WriteProtected, .Changed = &CompositeCondition::OnMatchAmountChanged}};
const Property<bool> CompositeCondition::EmptyIsMatchProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<Ref<BaseCollection<Condition>>> CompositeCondition::ConditionsProperty{
    {.Flags = Flag::WriteProtected | Flag::NonPersistentOnPurpose | Flag::Internal | Flag::CompactCollection}};

void CompositeCondition::Describe(TypeBuilder<CompositeCondition>& type) {
    type.Property("Match", MatchProperty)
        .Property("MatchOption", MatchOptionProperty)
        .Property("MatchAmount", MatchAmountProperty)
        .Property("EmptyIsMatch", EmptyIsMatchProperty)
        .Property("Conditions", ConditionsProperty)
        .Member("MatchAll", &CompositeCondition::GetMatchAll);
}

void CompositeCondition::Init(Model::Conditions::CompositeConditionModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // This comes first because the lines below need the collection to exist.
    SynchronizeWithCollectionModel(ConditionsProperty, false, true);
    GetConditions()->OnChanged += {this, &CompositeCondition::OnConditionsChanged};
    GetConditions()->OnItemsReorder += {this, &CompositeCondition::CheckIfIsMatch};

    // An amount of 0 would be reached without any matching child, so a `Match` of "0" with
    // children present comes to mean at least one. Under "All" the raised amount has no effect on
    // the answer, as `Evaluate` uses the number of children instead.
    if (GetMatchAmount() == 0 && GetConditions()->HasItems()) {
        SetMatchAmount(1);
    }
}

// Every child has to match already or be skippable, even when the rule is "Any". An empty list
// gives true.
bool CompositeCondition::IsSkippableByPlayHistory() const {
    return std::ranges::all_of(
        *GetConditions(), [](Ptr<Condition> child) { return child->IsMatch() || child->IsSkippableByPlayHistory(); });
}

void CompositeCondition::Activate() {
    Super::Activate();
    // The amount may run from 0 to the number of children: a `Match` of "3" with two children
    // throws here.
    if (GetMatchAmount() < 0 || GetMatchAmount() > GetConditions()->GetCount()) {
        throw ElementException(this, "Invalid MatchAmount in CompositeCondition: {0}", GetMatchAmount());
    }
    for (const Ptr<Condition> child : *GetConditions()) {
        child->Activate();
        // Listening starts after the child's activation, so changes during it do not trigger a
        // check each; the call after the loop takes them all in.
        ListenTo(*child);
    }
    CheckIfIsMatch();
}

void CompositeCondition::Deactivate() {
    Super::Deactivate();
    for (const Ptr<Condition> child : *GetConditions()) {
        Release(*child);
    }
    // The condition is no longer active at this point, so this sets `IsMatch` to false without
    // asking the children.
    CheckIfIsMatch();
}

void CompositeCondition::CheckIfIsMatch() {
    // `Evaluate` runs only while active, which also keeps it from attaching handlers to the
    // children of an inactive condition.
    SetIsMatch(IsActive() && Evaluate());
    if (IsMatch()) {
        _isMismatchReported = false;
    } else {
        ReportMismatch();
    }
}

bool CompositeCondition::Evaluate() {
    const BaseCollection<Condition>& children = *GetConditions();
    if (children.IsEmpty()) {
        return GetEmptyIsMatch();
    }
    for (const Ptr<Condition> child : children) {
        // The child's answer is read below; hearing of it as well would check everything again.
        StopListeningTo(*child);
        // Runs at the end of each turn, also when the child's check throws, so the child is heard
        // again in either case.
        Finally listenAgain{[&] { ListenTo(*child); }};
        child->CheckIfIsMatch();
    }
    const auto matching = std::ranges::count_if(children, [](Ptr<Condition> child) { return child->IsMatch(); });
    // With three children, "All" needs 3 matches, "Any" needs 1 and "2" needs 2.
    return matching >= (GetMatchAll() ? children.GetCount() : GetMatchAmount());
}

void CompositeCondition::ReportMismatch() {
    // The model's "Match" arrives before the children do.
    if (_isMismatchReported || !GetConditions() || !GetEngineRoot()->GetSetup()->IsDebugMode()) {
        return;
    }
    _isMismatchReported = true;
    DebugHelper::Log(LogCategory::ContentOrArt,
                     "Unmatched conditions:\n\n" + Helpers::ConditionHelper::GetUnmatchedConditionsString(this));
}

void CompositeCondition::ListenTo(Condition& child) {
    // Removing the handler first keeps it attached at most once, however often this is called for
    // the same child.
    StopListeningTo(child);
    child.AddHandler(IsMatchProperty, {this, &CompositeCondition::CheckIfIsMatch});
}

void CompositeCondition::StopListeningTo(Condition& child) {
    child.RemoveHandler(IsMatchProperty, {this, &CompositeCondition::CheckIfIsMatch});
}

void CompositeCondition::Release(Condition& child) {
    // A timer counts without ever being active.
    if (child.IsActive() || Is<TimerCondition>(child)) {
        child.Deactivate();
    }
    StopListeningTo(child);
}

void CompositeCondition::OnMatchChanged(const std::string& match) {
    const std::optional<int> amount = Number::TryParseInt(match);
    const bool isAny = amount || Text::EqualsIgnoreCase(Text::TrimView(match), "any");
    // "2" gives amount 2 and `Any`, " any " gives 1 and `Any`, and "All" or other text gives 0 and
    // `All`. The amount is set before the option because the option's handler checks the match,
    // which must already use the new amount.
    SetMatchAmount(amount.value_or(isAny ? 1 : 0));
    SetMatchOption(isAny ? ConditionsMatch::Any : ConditionsMatch::All);
}

void CompositeCondition::OnMatchOptionChanged(ConditionsMatch option) {
    CheckIfIsMatch();
    const std::string match = GetMatch();
    if (option == ConditionsMatch::All) {
        SetMatch("All");
    } else if (match.empty() || std::ranges::any_of(match, Text::IsAsciiLetter)) {
        SetMatch("Any");
    }
}

void CompositeCondition::OnMatchAmountChanged(int amount) {
    // Amounts of 0 and 1 leave the text alone, so "Any" is not rewritten as "1"; an amount of 3
    // under `Any` turns it into "3".
    if (amount > 1 && !GetMatchAll()) {
        SetMatch(ToText(amount));
    }
}

void CompositeCondition::OnConditionsChanged(Tirnel::CollectionBase&, Tirnel::ChangedItems added,
                                             Tirnel::ChangedItems removed) {
    // While inactive, new children are left alone until `Activate` reaches them. The range of the
    // amount is not tested again here: if removals leave some children but fewer than the amount,
    // the condition simply does not match.
    if (IsActive()) {
        for (const auto item : added) {
            auto& child = CastOrThrow<Condition>(item);
            child.Activate();
            ListenTo(child);
        }
    }
    for (const auto item : removed) {
        Release(CastOrThrow<Condition>(item));
    }
    CheckIfIsMatch();
}

} // namespace Zemra::Zarar::ViewModels::Conditions
