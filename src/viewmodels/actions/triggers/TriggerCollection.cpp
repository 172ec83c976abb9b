/*
 * Keeps a view model's triggers in firing order and announces the first of them to finish. Init
 * sorts the models before view models are made from them, and Insert holds later additions to the
 * same order. Activate marks each trigger with this collection; OnTriggerFinished takes the marks
 * off and then raises the event.
 */
#include "viewmodels/actions/triggers/TriggerCollection.h"

#include "model/conditions/TriggerModels.h"
#include "viewmodels/actions/triggers/ConditionTriggers.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels::Triggers {

using Model::Triggers::TriggerModel;

namespace {

void MovePlainTriggersLast(List<TriggerModel>& models) {
    std::vector<Ptr<TriggerModel>> ordered = models.ToVector();
    // Stable, so both groups keep their own order: with P for an exact TriggerModel and E for a
    // subclass, P1 E1 P2 E2 becomes E1 E2 P1 P2.
    std::ranges::stable_partition(
        ordered, [](Ptr<TriggerModel> model) { return &model->RuntimeType() != &TypeOf<TriggerModel>(); });
    for (int index = 0; const Ptr<TriggerModel> model : ordered) {
        models.Set(index++, model);
    }
}

} // namespace

void TriggerCollection::Init(Ptr<List<TriggerModel>> models, Ptr<IViewModel> parent) {
    Super::Init(parent, false);
    if (models) {
        MovePlainTriggersLast(*models);
        AttachCollectionModel(Ref<List<TriggerModel>>(models), &ModelRemoval::CreateViewModel<Trigger>);
    }
}

void TriggerCollection::Activate(bool activateChildren) {
    // Each trigger tells the collection that waits for it, where every trigger kept a handler of it.
    for (const Ptr<Trigger> trigger : *this) {
        // Has to precede the base call, since a trigger may finish while it is being activated.
        trigger->SetFinishAwaitedBy(this);
    }
    Super::Activate(activateChildren);
}

void TriggerCollection::OnTriggerFinished() {
    for (const Ptr<Trigger> trigger : *this) {
        if (trigger->GetFinishAwaitedBy() == this) {
            trigger->SetFinishAwaitedBy(nullptr);
        }
    }
    TriggerColectionFinished();
}

void TriggerCollection::Insert(int position, Ptr<Trigger> item) {
    position = position < 0 ? GetCount() : std::min(position, GetCount());
    if (Is<AutoTrigger>(item)) {
        // Asked for position 0 among two other triggers and one automatic one, a new automatic
        // trigger lands at 2.
        while (position < GetCount() && !Is<AutoTrigger>(GetItem(position))) {
            ++position;
        }
    } else {
        while (Is<AutoTrigger>(GetItem(position - 1))) {
            --position;
        }
    }
    Super::Insert(position, item);
}

} // namespace Zemra::Zarar::ViewModels::Triggers
