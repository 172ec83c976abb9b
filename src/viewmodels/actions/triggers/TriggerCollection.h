#pragma once

#include "viewmodels/actions/triggers/Trigger.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::ViewModels::Triggers {

/// The triggers of one view model. Those that fire at activation come last, so that the others already listen
/// to whatever they cause.
class TriggerCollection : public BaseCollection<Trigger> {
    PLAIN_OBJECT(TriggerCollection, BaseCollection<Trigger>)

public:
    /// Reorders `models` in the same way.
    void Init(Ptr<List<Model::Triggers::TriggerModel>> models, Ptr<IViewModel> parent);

    using CollectionViewModel::Activate;
    void Activate(bool activateChildren) override;
    void Insert(int position, Ptr<Trigger> item) override;

    /// For the first trigger to finish after each activation.
    SideEvent<> TriggerColectionFinished;

    /// A trigger that this collection waits for has finished.
    void OnTriggerFinished();

    /// Whether the triggers of `models` may wait to be made until their owner's first click: each is an event
    /// trigger of the click that has nothing of its own, no id yet and lists that wait for their first use, outside
    /// the builder. Made then, such a trigger is what it would have been, given the ids that `DrawIdsAhead` drew.
    static bool MayWaitForAClick(const List<Model::Triggers::TriggerModel>& models, IEngine& engine);
    /// Makes up the ids that making the triggers of `models` now would make up, in the same order: each trigger's
    /// own, then those of its lists.
    static void DrawIdsAhead(List<Model::Triggers::TriggerModel>& models);
};

} // namespace Zemra::Zarar::ViewModels::Triggers
