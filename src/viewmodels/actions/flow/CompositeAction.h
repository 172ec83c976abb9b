#pragma once

#include "viewmodels/actions/flow/AsyncAction.h"
#include "viewmodels/base/collections/BaseCollection.h"

namespace Zemra::Zarar::Model::Actions {
class CompositeActionModel;
}

namespace Zemra::Zarar::ViewModels::Actions {

/// The ordered action list. It waits for a child that keeps running and passes over one that does not start.
/// Its position is saved with the game, so that a resumed run goes on at the same child.
class CompositeAction : public AsyncAction {
    OBJECT(CompositeAction, AsyncAction)

public:
    /// -1 before the first run.
    static const Property<int> ExecutionIndexProperty;
    static const Property<bool> CurrentActionInvokedProperty;
    static const Property<Ref<BaseCollection<Action>>> ActionsProperty;

    void Init(Model::Actions::CompositeActionModel& model, Ptr<IViewModel> parent);

    int GetExecutionIndex() const { return Get(ExecutionIndexProperty); }
    bool GetCurrentActionInvoked() const { return Get(CurrentActionInvokedProperty); }
    Ptr<BaseCollection<Action>> GetActions() const { return Get(ActionsProperty); }
    void AddAction(Ptr<Action> action);
    /// Where the list holds no action and no condition, leaves it where a run would, without the run and the
    /// announcements of its start and end, which no one records for a list; says whether it did. A rule runs its list
    /// after each step in which it acts, in each mixture, and most rules list nothing.
    bool StandAsRunIfEmpty();

    /// Searches nested lists too.
    bool GetContainsCancelEventAction() const override;

    void Activate() override;
    void Deactivate() override;

protected:
    void OnLoad() override;
    void DoInvoke() override;
    void InternalUpdate(double deltaTime) override { InvokeIteration(); }

private:
    void InvokeIteration();
    /// False while a child has to be waited for.
    bool RunChildren();
    void MoveToChild(int index);
    void FinishChildCaughtBySave();
    bool IsEngineFrozen() const;
    void PreloadSounds() const;
    void OnActionsChanged(Tirnel::CollectionBase& sender, Tirnel::ChangedItems added, Tirnel::ChangedItems removed);
    void WriteActionsIntoModel();
};

} // namespace Zemra::Zarar::ViewModels::Actions
