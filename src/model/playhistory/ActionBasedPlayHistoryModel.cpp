/*
 * Describes a recorded run as one ordered list of start and end records, for actions of the
 * learner and of the content. What all records share sits in their base, and the derived records
 * add what their kind needs: a learner's start carries the whole action, while a content record
 * carries a hashed path. A start and its end refer to each other by id.
 */
#include "model/playhistory/ActionBasedPlayHistoryModel.h"

#include "model/ElementNames.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {

void ActionReplayModel::Describe(TypeBuilder<ActionReplayModel>& type) {
    type.Attribute("ElementName", &ActionReplayModel::ElementName);
    type.Attribute("Iteration", &ActionReplayModel::Iteration);
    type.Attribute("Time", &ActionReplayModel::Time);
    // When actions overlap, other records stand between a start and its end, so the pair is
    // matched by this id and not by position.
    type.Attribute("CorrespondingElementId", &ActionReplayModel::CorrespondingElementId);
    type.Attribute("IsAsync", &ActionReplayModel::IsAsync);
}

void UserActionStartModel::Describe(TypeBuilder<UserActionStartModel>& type) {
    // Written during a save as well: a start record without its action could not be replayed.
    type.Element("Action", &UserActionStartModel::Action).Items(UserActionElements());
}

// Wraps the single action in a list made anew for each call, so that it can be reported among the
// collections. Changing that list leaves `Action` as it is.
ModelLists UserActionStartModel::GetChildModelCollections() const {
    auto actions = Make<List<Actions::ActionModel>>();
    actions->Add(Action);
    return Appended(Super::GetChildModelCollections(), actions);
}

void AutoActionStartModel::Describe(TypeBuilder<AutoActionStartModel>& type) {
    type.Attribute("HashedPath", &AutoActionStartModel::HashedPath);
    type.Attribute("ActionComments", &AutoActionStartModel::ActionComments);
    type.Attribute("ActionTarget", &AutoActionStartModel::ActionTarget);
    type.Attribute("Ignored", &AutoActionStartModel::Ignored);
}

void AutoActionEndModel::Describe(TypeBuilder<AutoActionEndModel>& type) {
    type.Attribute("HashedPath", &AutoActionEndModel::HashedPath);
    type.Attribute("Cancelled", &AutoActionEndModel::Cancelled);
}

ActionBasedPlayHistoryModel::ActionBasedPlayHistoryModel() = default;

void ActionBasedPlayHistoryModel::Describe(TypeBuilder<ActionBasedPlayHistoryModel>& type) {
    type.Implements<IPlayHistoryModel>();
    type.Attribute("RandomSeed", &ActionBasedPlayHistoryModel::RandomSeed);
    // The element name picks the record class, and the four kinds share one list so that their
    // order survives. A content action within a learner's action reads `UserActionStart`,
    // `AutoActionStart`, `AutoActionEnd`, `UserActionEnd`. A new kind of record needs its own
    // `Item` here.
    type.List("Actions", &ActionBasedPlayHistoryModel::Actions)
        .Item<UserActionStartModel>("UserActionStart")
        .Item<UserActionEndModel>("UserActionEnd")
        .Item<AutoActionStartModel>("AutoActionStart")
        .Item<AutoActionEndModel>("AutoActionEnd")
        .OmittedWhen(IsEmptyWhileSaving);
}

} // namespace Zemra::Zarar::Model
