/*
 * Describes the older play history, with its random seed, replay scripts and conditions to assert,
 * and the collection that gathers such conditions for the replayer. Both owners of lists report
 * them as child collections on top of those of their base.
 */
#include "model/playhistory/PlayHistoryModel.h"

#include "model/conditions/ConditionModels.h"

namespace Zemra::Zarar::Model {

void ReplayModel::Describe(TypeBuilder<ReplayModel>& type) {
    type.Attribute("Task", &ReplayModel::Task);
}

PlayHistoryModel::PlayHistoryModel() = default;

void PlayHistoryModel::Describe(TypeBuilder<PlayHistoryModel>& type) {
    type.Implements<IPlayHistoryModel>();
    type.Attribute("RandomSeed", &PlayHistoryModel::RandomSeed);
    type.List("Replays", &PlayHistoryModel::Replays).Item<ReplayModel>("Replay").OmittedWhen(IsEmptyWhileSaving);
    type.List("Asserts", &PlayHistoryModel::Asserts)
        .Item<Conditions::AssertConditionModel>("Assert")
        .OmittedWhen(IsEmptyWhileSaving);
}

// Replays come before asserts. `Asserts` can still be null here and is handed on as it stands.
ModelLists PlayHistoryModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Replays, Asserts);
}

AssertCollectionModel::AssertCollectionModel() = default;

void AssertCollectionModel::Describe(TypeBuilder<AssertCollectionModel>& type) {
    // The same condition class is named `Assert` in a play history but `AssertConditionModel`
    // here, so an element cannot be copied from one list to the other unchanged.
    type.List("Conditions", &AssertCollectionModel::Conditions)
        .Item<Conditions::AssertConditionModel>("AssertConditionModel")
        .OmittedWhen(IsEmptyWhileSaving);
}

ModelLists AssertCollectionModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Conditions);
}

} // namespace Zemra::Zarar::Model
