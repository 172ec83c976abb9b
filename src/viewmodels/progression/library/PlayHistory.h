#pragma once

#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class PlayHistoryModel;
}

namespace Zemra::Zarar::ViewModels {

class Replay;
namespace Conditions {
class AssertCondition;
}

/// A recorded run in its older form: the random seed, a script for each task, and what must hold at the end.
class PlayHistory : public Base {
    OBJECT(PlayHistory, Base)

public:
    static const Property<int> RandomSeedProperty;
    static const Property<Ref<List<Conditions::AssertCondition>>> AssertsProperty;
    /// One that is inserted is also added to the model.
    static const Property<Ref<Tirnel::Collection<Replay>>> ReplaysProperty;

    void Init(Model::PlayHistoryModel& model, Ptr<IViewModel> parent);

    int GetRandomSeed() const { return Get(RandomSeedProperty); }
    void SetRandomSeed(int value) { Set(RandomSeedProperty, value); }
    Ptr<List<Conditions::AssertCondition>> GetAsserts() const { return Get(AssertsProperty); }
    Ptr<Tirnel::Collection<Replay>> GetReplays() const { return Get(ReplaysProperty); }

private:
    void OnReplayInserted(Tirnel::CollectionBase& replays, int position, Ptr<DependencyObject> replay);
};

} // namespace Zemra::Zarar::ViewModels
