#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::ViewModels::Actions {
class AsyncAction;
}

namespace Zemra::Zarar::Interfaces {

/// Something that is advanced once for each fixed step.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void Update(double deltaTime) = 0;
};

/// What the asynchronous-action manager needs of the runner that replays a task-based play history.
class IPlayHistoryActionRunner : public IUpdatable {
public:
    virtual bool Contains(const ViewModels::Action& action) const = 0;
    virtual bool IsCompleted() const = 0;
    virtual bool IsUsingExtendFrameAction() const = 0;
    virtual bool GetCurrentActionInvoked() const = 0;
    virtual ViewModels::Action& GetCurrentAction() const = 0;
};

/// Steps the running asynchronous actions, and tells a replay when it may go on.
class IAsyncManager {
public:
    using AsyncAction = ViewModels::Actions::AsyncAction;

    virtual ~IAsyncManager() = default;

    /// Whether a replay fails when an action runs for too long.
    virtual bool GetLimitWaiting() const = 0;
    virtual void SetLimitWaiting(bool value) = 0;
    virtual Ptr<IPlayHistoryActionRunner> GetPlayHistoryActionRunner() const = 0;
    virtual void SetPlayHistoryActionRunner(Ptr<IPlayHistoryActionRunner> runner) = 0;
    virtual bool IsPlayHistoryCompleted() const = 0;
    /// False while a move, a hand animation or a short wait is under way.
    virtual bool CanPlayHistoryProceed() const = 0;
    virtual bool HasWaitForSimulationIterationAction() const = 0;
    virtual std::string GetDebugInfo() const = 0;

    virtual void Add(AsyncAction& action) = 0;
    /// Records an action that the replay forced through, with the conditions that it lacked.
    virtual void AddSkipped(AsyncAction& action) = 0;
    virtual void Remove(AsyncAction& action) = 0;
    virtual void AddUpdatable(IUpdatable& updatable) = 0;
    virtual void RemoveUpdatable(IUpdatable& updatable) = 0;
    virtual bool IsPlayHistoryAction(const ViewModels::Action& action) const = 0;

    virtual void Update(double deltaTime) = 0;
    /// Notes where a replay that is resumed from the coming save has to go on.
    virtual void PrepareForSaving() = 0;
};

} // namespace Zemra::Zarar::Interfaces
