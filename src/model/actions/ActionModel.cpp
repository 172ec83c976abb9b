/*
 * Describes the base classes of actions: the plain action, the one that takes time, the list of
 * actions, and the two that act on an element. Besides what an author writes, the attributes carry
 * the state of a running lab, such as IsRunning and ExecutionIndex, so that a save can be resumed
 * in the middle of a list.
 */
#include "model/actions/ActionModel.h"

#include "model/Annotations.h"
#include "model/ElementNames.h"

namespace Zemra::Zarar::Model::Actions {

void ActionModel::Describe(TypeBuilder<ActionModel>& type) {
    DescribeElement(type, "The attributes that every action takes.");
    type.Attribute("IsRunning", &ActionModel::IsRunning)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the action was running, and goes on when the lab resumes."});
    type.Attribute("IgnoreInPH", &ActionModel::IgnoreInPH)
        .OmittedAt(false)
        .With(DescriptionAttribute{"A recorded play history leaves this action, and the actions inside it, out."});
    type.Attribute("HashedPath", &ActionModel::HashedPath)
        .OmittedAt("")
        .With(DescriptionAttribute{
            "Written by the player: the action's name in play histories, made from its place in the document."});
    type.Attribute("IsTransientInstance", &ActionModel::IsTransientInstance)
        .OmittedAt(false)
        .With(DescriptionAttribute{
            "Written by the player: the action was made while the lab ran, not read from the document."});
    // Made known as a plain member, with no value to leave out and no help text, unlike the
    // attributes above.
    type.Member("IsTransient", &ActionModel::IsTransient);
}

void AsyncActionModel::Describe(TypeBuilder<AsyncActionModel>& type) {
    DescribeElement(type, "The attributes of an action that takes time.");
    type.Attribute("Parameter", &AsyncActionModel::Parameter)
        .With(DescriptionAttribute{
            "For `WaitForNotification`, the parameter that its notification must carry, empty taking any; an "
            "`OpenConversation` also ends at a `PopupOpened` that carries it. Other actions do not read it.",
            "Briefing"});
}

CompositeActionModel::CompositeActionModel() = default;

void CompositeActionModel::Describe(TypeBuilder<CompositeActionModel>& type) {
    DescribeElement(type, "A list of actions, run in order: it waits for each action that takes time before the next.");
    // The value left out must be -1 and not 0, since 0 is the place of the first action: a list
    // saved while running it would otherwise look as if it had not started.
    type.Attribute("ExecutionIndex", &CompositeActionModel::ExecutionIndex)
        .OmittedAt(-1)
        .With(DescriptionAttribute{
            "Kept by a save: the place of the action that the list is running, `-1` before it starts."});
    // Read together with ExecutionIndex: at index 2, false means that the third action is still to
    // be started, and true that it has been started already and must not be started again.
    type.Attribute("CurrentActionInvoked", &CompositeActionModel::CurrentActionInvoked)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Kept by a save: the action at `ExecutionIndex` has been started."});
    // The element names and their types come from ActionElements, so the kinds of action that a
    // list accepts are not spelled out here.
    type.Repeated("Actions", &CompositeActionModel::Actions).Items(ActionElements());
}

// An action in the list may be a list itself; handing out Actions here is what lets a walk go down
// through such nesting.
ModelLists CompositeActionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Actions);
}

void ElementActionModel::Describe(TypeBuilder<ElementActionModel>& type) {
    DescribeElement(type, "The attributes of an action on an element.");
    type.Attribute("TargetElement", &ElementActionModel::TargetElement)
        .With(DescriptionAttribute{
            "The element acted on, by `Id` or binding; the action's data context when it names none."});
}

// TargetElement is described here a second time, for actions that take time; keep its meaning in
// step with ElementActionModel.
void ElementWaitActionModel::Describe(TypeBuilder<ElementWaitActionModel>& type) {
    DescribeElement(type, "The attributes of an action on an element that takes time.");
    type.Attribute("TargetElement", &ElementWaitActionModel::TargetElement)
        .With(DescriptionAttribute{
            "The element acted on, by `Id` or binding; the action's data context when it names none.", "Beaker"});
}

} // namespace Zemra::Zarar::Model::Actions
