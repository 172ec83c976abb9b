/*
 * Builds the view models of a recorded run from its model and keeps the model's replays in step
 * with later insertions. Init fills both collections before it starts to listen, and from then on
 * OnReplayInserted carries each new replay's model back.
 */
#include "viewmodels/progression/library/PlayHistory.h"

#include "model/conditions/ConditionModels.h"
#include "model/playhistory/PlayHistoryModel.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/flow/Replay.h"
#include "viewmodels/base/collections/Collection.h"

namespace Zemra::Zarar::ViewModels {

const Property<int> PlayHistory::RandomSeedProperty;
const Property<Ref<List<Conditions::AssertCondition>>> PlayHistory::AssertsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<Tirnel::Collection<Replay>>> PlayHistory::ReplaysProperty{{.Flags = Flag::NonPersistent}};

void PlayHistory::Describe(TypeBuilder<PlayHistory>& type) {
    type.Property("RandomSeed", RandomSeedProperty)
        .Property("Asserts", AssertsProperty)
        .Property("Replays", ReplaysProperty);
}

void PlayHistory::Init(Model::PlayHistoryModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);

    Set(AssertsProperty, Make<List<Conditions::AssertCondition>>());
    // A model without asserts or replays still leaves an empty collection here, not a null one.
    if (model.Asserts) {
        for (const auto assertion : *model.Asserts) {
            GetAsserts()->Add(Make<Conditions::AssertCondition>(*assertion, parent));
        }
    }

    Set(ReplaysProperty, Make<Tirnel::Collection<Replay>>(false));
    if (model.Replays) {
        for (const auto replay : *model.Replays) {
            GetReplays()->Add(Make<Replay>(*replay, this));
        }
    }
    // Subscribed only after the loop above: otherwise each replay read from the model would be
    // added to it a second time, while the loop is still walking that list.
    GetReplays()->OnItemInsert += {this, &PlayHistory::OnReplayInserted};
}

void PlayHistory::OnReplayInserted(Tirnel::CollectionBase& /*replays*/, int /*position*/,
                                   Ptr<DependencyObject> replay) {
    GetModel<Model::PlayHistoryModel>().Replays->Add(CastOrThrow<Replay>(replay).GetModel<Model::ReplayModel>());
}

} // namespace Zemra::Zarar::ViewModels
