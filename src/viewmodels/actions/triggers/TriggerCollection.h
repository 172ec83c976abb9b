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
};

} // namespace Zemra::Zarar::ViewModels::Triggers
