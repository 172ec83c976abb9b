/*
 * Ties the conditions of a lab to document elements, and keeps in a save what they need to resume.
 * These models only hold data: each names what is tested, and some also carry the progress of a
 * countdown or a notification already heard. Conditions nest, as a composite holds a list of
 * further conditions, and both it and the free-standing list report their contents so that a walk
 * over the models reaches every level. When a save is written, the free-standing list may leave
 * out a composite that wraps too little to matter.
 */
#include "model/conditions/ConditionModels.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"

namespace Zemra::Zarar::Model::Conditions {

CompositeConditionModel::CompositeConditionModel() = default;

void CompositeConditionModel::Describe(TypeBuilder<CompositeConditionModel>& type) {
    DescribeElement(type, "Conditions that match together: all, any, or at least a number of them.");
    // With three conditions inside, `2` needs two of them to match, `0` and `1` need one, and `4`
    // can never be met and stops the lab.
    type.Attribute("Match", &CompositeConditionModel::Match)
        .OmittedAt("All")
        .With(DescriptionAttribute{"`All` matches when every condition inside does, `Any` when one does, and a number "
                                   "when at least that many do, 0 counting as 1; a number above the conditions inside "
                                   "stops the lab, and an empty `Conditions` never matches."});
    // The accepted elements come from `ConditionElements()`, whereas `ConditionsModel` below names
    // its own one by one; a new kind of condition has to be considered in both places.
    type.Repeated("Conditions", &CompositeConditionModel::Conditions).Items(ConditionElements());
}

// Adds the nested conditions to whatever the base reports. Without this, a walk over the models
// would stop at the composite and miss them.
ModelLists CompositeConditionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Conditions);
}

// Through `ITargetModel`, other code reads and sets the target without knowing the kind of
// condition. There an unset target and an empty one look the same, as `GetTarget` gives an empty
// text for both.
void DataConditionModel::Describe(TypeBuilder<DataConditionModel>& type) {
    DescribeElement(type, "Matches while a bound value compares with `Value` as `Comparison` says.");
    type.Implements<Interfaces::ITargetModel>();
    type.Attribute("Target", &DataConditionModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "What is compared: a binding such as `{Binding IsHolding, ElementId=Pipette}`, or `{FieldValue Ph}`."});
    // The tolerance lets computed values match: 0.1 + 0.2 equals 0.3 here despite its rounding
    // error. `Between` with `2..5` takes 3 but neither 2 nor 5.
    type.Attribute("Comparison", &DataConditionModel::Comparison)
        .OmittedAt(Enums::Comparison::Equals)
        .With(DescriptionAttribute{
            "How `Target` is compared with `Value`. Numbers are equal when they agree to 8 decimal places; `Between` "
            "takes `low..high`, both ends left out; the `Contains` kinds are for texts and lists of texts."});
    // `NotContains` is the opposite of `ContainsAll`, not of `Contains`. For a list of A, B and C,
    // the value `B;D` matches `Contains`, as B is there, and `NotContains` too, as D is lacking.
    // For a vector, `X>0;Y<=2` takes (1, 2) but not (1, 3).
    type.Attribute("Value", &DataConditionModel::Value)
        .With(DescriptionAttribute{
            "What `Target` is compared with: a number, a text, `true` or `false`, `{null}` for NULL, or a binding. A "
            "used-up substance reads NULL, not 0. Several values apart by `;` combine by what `Target` is: a text "
            "`Equals` any one of them, and is `NotEquals` to none; a list of texts `Contains` any one, `ContainsAll` "
            "holds all, `ContainsOnly` all and no other, `ContainsInOrder` just these in this order, `NotContains` "
            "lacks at least one, `NotEquals` is not just these; a vector takes tests of its parts that must all "
            "hold, such as `X>0;Y<=2`; a number, a whole number or a truth value takes one value only."});
}

// The shared base of the three task conditions below, which differ in type alone: each takes its
// target from here and adds no attribute.
void TaskConditionModel::Describe(TypeBuilder<TaskConditionModel>& type) {
    DescribeElement(type, "The attributes of a condition on a task or mission.");
    type.Implements<Interfaces::ITargetModel>();
    type.Attribute("Target", &TaskConditionModel::Target)
        .OmittedAt("")
        .With(DescriptionAttribute{"The task or mission tested, by `Id` or binding.", "TakeJug"});
}

// The four attributes together describe a countdown. Saved with 4 of its 10 seconds left, it has
// `Time` 4, `Length` 10 and `SavedPercentCompleted` 60.
void TimerConditionModel::Describe(TypeBuilder<TimerConditionModel>& type) {
    DescribeElement(type, "Matches once its seconds of lab time have run out.");
    type.Attribute("Time", &TimerConditionModel::Time)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "The seconds of lab time that the timer counts down before it matches; 0 matches at the next tick."});
    // Needed because `Time` shrinks during the countdown: after a load, the 4 seconds left could
    // not tell that a restart should count 10. It is 0 when `Time` itself is still the whole
    // length.
    type.Attribute("Length", &TimerConditionModel::Length)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Kept by a save: the whole length of a countdown under way, so that it starts again from it."});
    type.Attribute("HasEnded", &TimerConditionModel::HasEnded)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Kept by a save: its countdown has run out and it matches, until whatever holds it starts it again."});
    type.Attribute("SavedPercentCompleted", &TimerConditionModel::SavedPercentCompleted)
        .OmittedAt(0)
        .With(DescriptionAttribute{
            "Kept by a save: how far its countdown had come when it last counted, in percent, which a resumed game "
            "shows again; a countdown that ran out past its end tells more than 100.",
            "40"});
}

void NotificationConditionModel::Describe(TypeBuilder<NotificationConditionModel>& type) {
    DescribeElement(type, "Matches from a notification on, until it is started again.");
    type.Attribute("Notification", &NotificationConditionModel::Notification)
        .With(DescriptionAttribute{"The notification from which the condition matches, until it is started again."});
    type.Attribute("Parameter", &NotificationConditionModel::Parameter)
        .With(DescriptionAttribute{"The parameter that the notification must carry; empty takes any.", "Briefing"});
    // A notification is a passing event, not a state that can be looked up again, so a save has to
    // remember that it was heard.
    type.Attribute("IsNotified", &NotificationConditionModel::IsNotified)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the condition, active, has heard its notification and matches, "
                                   "which a resumed game takes up again."});
}

void ConversationShownModel::Describe(TypeBuilder<ConversationShownModel>& type) {
    DescribeElement(type, "Matches once the learner has seen a conversation.");
    type.Attribute("Conversation", &ConversationShownModel::Conversation)
        .With(DescriptionAttribute{"The `Id` of the conversation that the learner must have seen."});
    // Turns the test round within the same element, where tasks use two elements, `TaskCompleted`
    // and `TaskNotCompleted`, instead.
    type.Attribute("Invert", &ConversationShownModel::Invert)
        .OmittedAt("false")
        .With(DescriptionAttribute{"`true` matches while the learner has not seen it."});
}

void QuizBlockCompletedModel::Describe(TypeBuilder<QuizBlockCompletedModel>& type) {
    DescribeElement(type, "Matches once a quiz block is completed.");
    type.Attribute("QuizBlock", &QuizBlockCompletedModel::QuizBlock)
        .With(DescriptionAttribute{"The `Id` of the quiz block that must be completed."});
    type.Attribute("Invert", &QuizBlockCompletedModel::Invert)
        .OmittedAt("false")
        .With(DescriptionAttribute{"`true` matches while it is not completed."});
}

void CurrentExplorationSceneModel::Describe(TypeBuilder<CurrentExplorationSceneModel>& type) {
    DescribeElement(type, "Matches while the learner explores a given exploration scene.");
    type.Attribute("SceneId", &CurrentExplorationSceneModel::SceneId)
        .OmittedAt("")
        .With(DescriptionAttribute{"The `Id` of the exploration scene that the learner must be exploring.",
                                   "MoleculeScene"});
}

void ConditionModel::Describe(TypeBuilder<ConditionModel>& type) {
    DescribeElement(type, "The attributes that every condition takes.");
}

void TaskCompletedModel::Describe(TypeBuilder<TaskCompletedModel>& type) {
    DescribeElement(type, "Matches while a task or mission is completed.");
}

void TaskNotCompletedModel::Describe(TypeBuilder<TaskNotCompletedModel>& type) {
    DescribeElement(type, "Matches while a task or mission is not completed.");
}

void TaskSkippedModel::Describe(TypeBuilder<TaskSkippedModel>& type) {
    DescribeElement(type, "Matches while a task or mission is skipped.");
}

void TrueConditionModel::Describe(TypeBuilder<TrueConditionModel>& type) {
    DescribeElement(type, "Always matches.");
}

// Inherits `SceneId`, which here names the scene last left rather than the one being explored. As
// it is also a `CurrentExplorationSceneModel`, code that tells the two apart by type must test for
// this one first.
void PreviousExplorationSceneModel::Describe(TypeBuilder<PreviousExplorationSceneModel>& type) {
    DescribeElement(type, "Matches while a given exploration scene is the last that the learner left.");
}

} // namespace Zemra::Zarar::Model::Conditions

namespace Zemra::Zarar::Model {

ConditionsModel::ConditionsModel() = default;

// Each `Item` pairs a type with its element name, and documents depend on these names. `WrittenAs`
// affects writing only: the getter below chooses which list is written, while reading fills `List`
// itself.
void ConditionsModel::Describe(TypeBuilder<ConditionsModel>& type) {
    type.Repeated("List", &ConditionsModel::List)
        .Item<Conditions::DataConditionModel>("DataCondition")
        .Item<Conditions::TaskCompletedModel>("TaskCompleted")
        .Item<Conditions::TaskNotCompletedModel>("TaskNotCompleted")
        .Item<Conditions::TaskSkippedModel>("TaskSkipped")
        .Item<Conditions::TimerConditionModel>("TimerCondition")
        .Item<Conditions::CompositeConditionModel>("CompositeCondition")
        .Item<Conditions::TrueConditionModel>("TrueCondition")
        .Item<Conditions::NotificationConditionModel>("NotificationCondition")
        .Item<Conditions::ConversationShownModel>("ConversationShown")
        .Item<Conditions::QuizBlockCompletedModel>("QuizBlockCompleted")
        .WrittenAs(&ConditionsModel::GetListSerialized);
}

// Reports the real `List`, not the shortened one that a save may write, so a walk still meets a
// lone composite.
ModelLists ConditionsModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), List);
}

/// A save drops a lone composite that wraps at most one condition.
Ref<ListBase> ConditionsModel::GetListSerialized() const {
    // Outside a save the list is written as it stands, so a composite survives there. Only a list
    // of exactly one entry can be shortened; `!List` is tested before the count because a list may
    // not have been made.
    if (!IsSaving() || !List || List->GetCount() != 1) {
        return List;
    }
    // The cast gives null when the single entry is another kind of condition, which is then
    // written unchanged.
    const auto composite = Cast<Conditions::CompositeConditionModel>((*List)[0]);
    if (!composite) {
        return List;
    }
    // A list of one composite holding A is written as just A: over a single condition, `All`,
    // `Any` and `1` mean the same, so `Match` can go. With A and B inside, the composite stays.
    // Only one level is removed, so a composite within a composite leaves the inner one. An unset
    // inner list is returned as it is.
    return !composite->Conditions || composite->Conditions->GetCount() <= 1 ? composite->Conditions : List;
}

} // namespace Zemra::Zarar::Model
