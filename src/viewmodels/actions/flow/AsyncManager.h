#pragma once

#include "viewmodels/actions/flow/IAsyncManager.h"

namespace Zemra::Zarar::ViewModels::Actions {
class CompositeAction;
class WaitAction;
} // namespace Zemra::Zarar::ViewModels::Actions

namespace Zemra::Zarar::Core {

/// Advances the running actions in a fixed order, on which recorded runs depend: an action list moves on in
/// the very step in which its wait ends. Every action stands before the list that it belongs to.
class AsyncManager : public Object, public Interfaces::IAsyncManager {
    PLAIN_OBJECT(AsyncManager, Object)

public:
    using IPlayHistoryActionRunner = Interfaces::IPlayHistoryActionRunner;
    using IUpdatable = Interfaces::IUpdatable;
    using CompositeAction = ViewModels::Actions::CompositeAction;
    using WaitAction = ViewModels::Actions::WaitAction;

    static constexpr float TimeoutSeconds = 300;
    static constexpr float TimeoutWhenMediaShownSeconds = 1000;

    void Init(IEngine& engine);

    bool GetLimitWaiting() const override { return _limitWaiting; }
    void SetLimitWaiting(bool value) override { _limitWaiting = value; }
    Ptr<IPlayHistoryActionRunner> GetPlayHistoryActionRunner() const override { return _runner; }
    void SetPlayHistoryActionRunner(Ptr<IPlayHistoryActionRunner> runner) override { _runner = runner; }
    bool IsPlayHistoryCompleted() const override { return _runner && _runner->IsCompleted(); }
    bool CanPlayHistoryProceed() const override;
    bool HasWaitForSimulationIterationAction() const override;
    std::string GetDebugInfo() const override;

    void Add(AsyncAction& action) override;
    void AddSkipped(AsyncAction& action) override;
    void Remove(AsyncAction& action) override;
    void AddUpdatable(IUpdatable& updatable) override;
    void RemoveUpdatable(IUpdatable& updatable) override;
    bool IsPlayHistoryAction(const ViewModels::Action& action) const override;

    void Update(double deltaTime) override;
    void PrepareForSaving() override;

    void ReleaseReferences() override;

private:
    /// Which phase of a pass steps an action; an action's class, and so its role, never changes.
    enum class Role : std::uint8_t { Interaction, List, Wait, Other };

    struct Registration {
        Ref<AsyncAction> Action;
        double WaitingTime = 0;
        Role Role = Role::Other;
    };

    /// The lists of running actions that the phases of one pass take, kept from pass to pass so that a step
    /// allocates nothing.
    struct PassLists {
        std::vector<Ptr<AsyncAction>> Interactions;
        std::vector<Ptr<CompositeAction>> Lists;
        std::vector<Ptr<CompositeAction>> Holders;
        std::vector<Ptr<WaitAction>> Waits;
        std::vector<Ptr<AsyncAction>> Others;
    };

    static Role RoleOf(const AsyncAction& action);
    int IndexOf(Ptr<const Object> action) const;
    template <class T>
    void CollectRunning(Role role, std::vector<Ptr<T>>& running) const;

    void CheckNoReplayedActionRuns(const AsyncAction& action) const;
    int ChoosePosition(const AsyncAction& action) const;
    void CheckChildrenPrecede(const AsyncAction& list) const;

    void AdvanceActions(double deltaTime, PassLists& lists);
    void AdvanceEndingWaits(double deltaTime, PassLists& lists);
    void AdvanceListsAbove(const AsyncAction& action, double deltaTime, PassLists& lists);
    void AdvanceOtherActions(double deltaTime, PassLists& lists);

    bool BlocksReplay(AsyncAction& action) const;
    void CheckWaitingTimes();
    void GiveUpOn(AsyncAction& action);
    void FailReplay(const std::string& reason);

    Weak<IEngine> _engine;
    std::vector<Registration> _asyncActions;
    /// Each with the report of its unmatched conditions.
    OrderedMap<Ref<AsyncAction>, std::string> _skippedActions;
    /// How often each wait has ended; one that keeps coming back stops holding a replay up.
    OrderedMap<Ref<AsyncAction>, int> _previousWaitActions;
    OrderedSet<Ref<IUpdatable>> _updatables;
    Ref<IPlayHistoryActionRunner> _runner;
    PassLists _passLists;
    bool _isUpdating = false;
    bool _limitWaiting = false;
    bool _isEnabled = true;
};

} // namespace Zemra::Zarar::Core
