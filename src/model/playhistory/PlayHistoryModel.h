#pragma once

#include "model/BaseModel.h"
#include "model/ScopeableModel.h"
#include "model/actions/ActionModel.h"

namespace Zemra::Zarar::Model {
namespace Conditions {
class AssertConditionModel;
}
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Model {

/// The script that reproduces the completion of one task.
class ReplayModel : public Actions::CompositeActionModel {
    OBJECT(ReplayModel, Actions::CompositeActionModel)

public:
    OptionalText Task;
};

/// The older form of a recorded run: a script for each task, and what must hold at the end.
class PlayHistoryModel : public BaseModel, public IPlayHistoryModel {
    OBJECT(PlayHistoryModel, BaseModel)

public:
    PlayHistoryModel();

    int RandomSeed = 0;
    OnDemand<List<ReplayModel>> Replays;
    /// Null until read or assigned.
    Ref<List<Conditions::AssertConditionModel>> Asserts;

    int GetRandomSeed() const override { return RandomSeed; }
    ModelLists GetChildModelCollections() const override;
};

/// The assertions of a play history, gathered at run time for the replayer.
class AssertCollectionModel : public TriggableModel {
    OBJECT(AssertCollectionModel, TriggableModel)

public:
    AssertCollectionModel();

    OnDemand<List<Conditions::AssertConditionModel>> Conditions;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
