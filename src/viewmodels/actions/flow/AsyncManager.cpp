/*
 * Keeps the asynchronous actions in progress and steps them in each Update. Add gives an action a
 * position that keeps children before their list, and the phases of AdvanceActions pick actions by
 * role: interactions, lists, waits that end in this step, the rest, and lists once more. Actions
 * leave through Remove when they complete, and Update sweeps out those that stopped without it.
 * During a replay the same registrations decide whether the play history may go on, and their
 * waiting times expose an action that is stuck.
 */
#include "viewmodels/actions/flow/AsyncManager.h"

#include <algorithm>

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::Core {

using ViewModels::Actions::AsyncAction;
using ViewModels::Actions::CompositeAction;
using ViewModels::Actions::WaitAction;
using Kind = AsyncAction::Kind;

namespace {

constexpr int MaximumBlockingRepeats = 9;
constexpr float EndlessWaitSeconds = 100;

double RemainingDurationOf(const AsyncAction& action) {
    const auto wait = Cast<const WaitAction>(action);
    return wait ? wait->GetRemainingDuration() : 0;
}

// AdvanceListsAbove finds the list that holds an action by comparing these texts, so both sides
// must be built by this one rule.
std::string IdentityOf(const ViewModels::Action& action) {
    const std::string path = action.GetHashedPath();
    return path.empty() ? action.GetId() : path;
}

/// An action that an earlier one of the same phase has ended is left alone.
template <class T>
void AdvanceEach(const std::vector<Ptr<T>>& actions, double deltaTime) {
    for (const Ptr<T> action : actions) {
        if (action->IsRunning()) {
            action->Update(deltaTime);
        }
    }
}

/// A stable sort by key, in place: the lists of a pass hold a few actions, and a library sort of them would take
/// room of its own at every step.
template <class T, class Key>
void SortStably(std::vector<T>& items, const Key& key) {
    // Items before next are in order already, and larger ones shift right to make room. The strict
    // comparison stops at an equal key: with keys 2, 3, 2 the last item moves past 3 and stays
    // behind the first 2.
    for (std::size_t next = 1; next < items.size(); ++next) {
        T item = items[next];
        const auto itemKey = key(item);
        std::size_t at = next;
        for (; at > 0 && itemKey < key(items[at - 1]); --at) {
            items[at] = items[at - 1];
        }
        items[at] = item;
    }
}

std::string DescribeReplayPosition(const IEngine& engine) {
    const auto quest = engine.GetActiveQuest();
    const auto missions = quest ? quest->GetMissions() : nullptr;
    const auto mission = missions ? missions->GetItem(0) : nullptr;
    const auto task = mission && mission->GetTasks() ? mission->GetTasks()->GetItem(0) : nullptr;
    return Format("Replay failed at {0}% on Task: {1}",
                  missions ? Format("{0:0.00}", missions->GetPercentCompleted() * 100) : "Unknown",
                  task ? task->GetId() : "Unknown;");
}

} // namespace

void AsyncManager::Init(IEngine& engine) {
    _engine = engine;
}

void AsyncManager::ReleaseReferences() {
    _asyncActions.clear();
    _skippedActions.Clear();
    _previousWaitActions.Clear();
    _updatables.Clear();
    _runner = nullptr;
}

int AsyncManager::IndexOf(Ptr<const Object> action) const {
    const auto found = std::ranges::find_if(_asyncActions, [&](const auto& entry) { return entry.Action == action; });
    return found == _asyncActions.end() ? -1 : static_cast<int>(found - _asyncActions.begin());
}

// The kind is tested before the class, so an interaction that is also a list or a wait is stepped
// as an interaction.
AsyncManager::Role AsyncManager::RoleOf(const AsyncAction& action) {
    if (action.GetKind() == Kind::AutomatedInteraction || action.GetKind() == Kind::Streak) {
        return Role::Interaction;
    }
    if (Is<CompositeAction>(action)) {
        return Role::List;
    }
    return Is<WaitAction>(action) ? Role::Wait : Role::Other;
}

/// The running actions of one role, in the order of registration. `Role::Other` takes every action but the lists:
/// the phase that steps the others also steps the waits that do not end in it, and the interactions once more.
template <class T>
void AsyncManager::CollectRunning(Role role, std::vector<Ptr<T>>& running) const {
    running.clear();
    for (const Registration& entry : _asyncActions) {
        const bool isOfRole = role == Role::Other ? entry.Role != Role::List : entry.Role == role;
        if (isOfRole && entry.Action->IsRunning()) {
            // The cast holds because List is collected as CompositeAction and Wait as WaitAction,
            // just as RoleOf assigns them; the other roles are collected as plain AsyncAction.
            running.push_back(static_cast<T*>(entry.Action.Get()));
        }
    }
}

// Registration

void AsyncManager::Add(AsyncAction& action) {
    // Registering twice changes nothing: the first entry keeps its place and its waiting time.
    if (IndexOf(action) >= 0) {
        return;
    }
    CheckNoReplayedActionRuns(action);
    _asyncActions.insert(_asyncActions.begin() + ChoosePosition(action), {action, 0, RoleOf(action)});
    if (Is<CompositeAction>(action)) {
        CheckChildrenPrecede(action);
    }
}

void AsyncManager::CheckNoReplayedActionRuns(const AsyncAction& action) const {
    if (!IsPlayHistoryAction(action)) {
        return;
    }
    for (const Registration& entry : _asyncActions) {
        if (const Ptr<AsyncAction> other = entry.Action; other->IsRunning() && IsPlayHistoryAction(*other)) {
            throw PlatformException(
                "AsyncManager already contains action from play history.\nAction is {0}\nExisting action is: {1}:{2}",
                action.ToString(), other->ToString(), other->GetId());
        }
    }
}

int AsyncManager::ChoosePosition(const AsyncAction& action) const {
    // Most lists run to their end inside their invocation and find the manager empty.
    if (_asyncActions.empty()) {
        return 0;
    }
    // Inserting at the parent's index moves the parent back by one, so the child lands right
    // before its list.
    if (const int parent = IndexOf(Cast<CompositeAction>(action.GetParent())); parent >= 0) {
        return parent;
    }
    auto position = _asyncActions.begin();
    if (Is<CompositeAction>(action)) {
        const auto isChild = [&](const Registration& entry) { return entry.Action->GetParent() == &action; };
        // The search from the back finds the last child, and base() gives the position right after
        // it. With no child registered it gives the front.
        position = std::find_if(_asyncActions.rbegin(), _asyncActions.rend(), isChild).base();
    } else if (Is<WaitAction>(action)) {
        const double remaining = RemainingDurationOf(action);
        // The new wait goes before the first one with more time left: among waits with 2 and 5
        // left, one with 3 is put between them. Actions that are no waits count as 0 and are
        // passed over.
        position = std::ranges::find_if(
            _asyncActions, [&](const Registration& entry) { return RemainingDurationOf(*entry.Action) > remaining; });
    }
    return static_cast<int>(position - _asyncActions.begin());
}

// ChoosePosition places a list whose own parent is registered right before that parent, without
// looking for the list's children. A child that stands further back is refused here.
void AsyncManager::CheckChildrenPrecede(const AsyncAction& list) const {
    for (const Registration& later : std::span(_asyncActions).subspan(IndexOf(list) + 1)) {
        if (later.Action->GetParent() == &list) {
            throw PlatformException(
                "CompositeAction precedes child action in AsyncManager.\nComposite Action:\n{0},\n\nAsync Action:\n{1}",
                list.GetFullId(), later.Action->GetFullId());
        }
    }
}

void AsyncManager::Remove(AsyncAction& action) {
    if (const int index = IndexOf(action); index >= 0) {
        _asyncActions.erase(_asyncActions.begin() + index);
    }
    if (Is<WaitAction>(action)) {
        ++_previousWaitActions[action];
    }
}

void AsyncManager::AddSkipped(AsyncAction& action) {
    _skippedActions.Add(action, Helpers::ConditionHelper::GetUnmatchedConditionsString(action.GetConditions()));
}

void AsyncManager::AddUpdatable(IUpdatable& updatable) {
    if (!_updatables.Add(updatable)) {
        throw PlatformException("Object was already added.");
    }
}

void AsyncManager::RemoveUpdatable(IUpdatable& updatable) {
    if (!_updatables.Remove(updatable)) {
        throw PlatformException("No object to remove.");
    }
}

bool AsyncManager::HasWaitForSimulationIterationAction() const {
    return std::ranges::any_of(
        _asyncActions, [](const Registration& entry) { return entry.Action->GetKind() == Kind::SimulationWait; });
}

// The step

void AsyncManager::Update(double deltaTime) {
    // FailReplay clears this flag and nothing in the class sets it again, so after a failed replay
    // each step ends here.
    if (!_isEnabled) {
        return;
    }
    // The runner goes first, so an action that it registers now is already stepped in this pass.
    if (_runner) {
        _runner->Update(deltaTime);
    }
    // Time is counted before the pass, so an action registered during the pass starts counting
    // with the next step.
    for (Registration& entry : _asyncActions) {
        entry.WaitingTime += entry.Action->IsRunning() ? deltaTime : 0;
    }

    // A pass within a pass, should an action ever drive the engine's step, takes lists of its own.
    PassLists ownLists;
    PassLists& lists = _isUpdating ? ownLists : _passLists;
    {
        const bool wasUpdating = std::exchange(_isUpdating, true);
        // The earlier value comes back, not plain false, so a nested pass does not free the shared
        // lists while the outer pass still uses them. This also holds when an action throws.
        const Finally restore([&] { _isUpdating = wasUpdating; });
        AdvanceActions(deltaTime, lists);
    }

    const auto hasEnded = [](const Registration& entry) { return !entry.Action->IsRunning(); };
    // The sweep runs over a copy because Remove erases from the list itself. Testing first spares
    // that copy in steps where nothing has ended.
    if (std::ranges::any_of(_asyncActions, hasEnded)) {
        for (const Registration& entry : std::vector(_asyncActions)) {
            if (!entry.Action->IsRunning()) {
                Remove(*entry.Action);
            }
        }
    }
    if (!_updatables.IsEmpty()) {
        // Iterating over a snapshot lets an updatable add or remove updatables during its own
        // Update.
        for (const Ref<IUpdatable>& updatable : _updatables.ToVector()) {
            updatable->Update(deltaTime);
        }
    }
    if (_limitWaiting && _engine->GetSetup()->IsPlayHistoryReplayMode()) {
        CheckWaitingTimes();
    }
}

// Each phase collects anew, since the one before may have started or ended actions. Lists are
// stepped again at the end to take up what the waits and other actions finished in this pass.
void AsyncManager::AdvanceActions(double deltaTime, PassLists& lists) {
    CollectRunning(Role::Interaction, lists.Interactions);
    AdvanceEach(lists.Interactions, deltaTime);
    CollectRunning(Role::List, lists.Lists);
    AdvanceEach(lists.Lists, deltaTime);
    AdvanceEndingWaits(deltaTime, lists);
    AdvanceOtherActions(deltaTime, lists);
    CollectRunning(Role::List, lists.Lists);
    AdvanceEach(lists.Lists, deltaTime);
}

void AsyncManager::AdvanceEndingWaits(double deltaTime, PassLists& lists) {
    std::vector<Ptr<WaitAction>>& waits = lists.Waits;
    CollectRunning(Role::Wait, waits);
    // Waits that do not end in this step are left to AdvanceOtherActions, which applies the
    // opposite test.
    std::erase_if(waits, [&](Ptr<WaitAction> wait) { return !wait->PreviewCompletion(deltaTime); });
    SortStably(waits,
               [](Ptr<WaitAction> wait) { return std::pair(wait->GetCompletedAt(), wait->GetGlobalOrderIndex()); });

    for (const Ptr<WaitAction> wait : waits) {
        // The lists above a wait are advanced before the next wait is looked at, so a list may
        // have ended that next wait in the meantime.
        if (wait->IsRunning()) {
            wait->Update(deltaTime);
            AdvanceListsAbove(*wait, deltaTime, lists);
        }
    }
}

void AsyncManager::AdvanceListsAbove(const AsyncAction& action, double deltaTime, PassLists& lists) {
    // A child without a path inherits that of its list, which would then be found above itself for ever.
    std::vector<Ptr<CompositeAction>> advanced;
    std::string identity = IdentityOf(action);
    const auto holdsIdentity = [&](Ptr<CompositeAction> list) {
        const auto hasIdentity = [&](Ptr<ViewModels::Action> child) { return IdentityOf(*child) == identity; };
        return std::ranges::find(advanced, list) == advanced.end() && list->GetActions()->AnyItem(hasIdentity);
    };

    // Climbs one level a turn: for a wait in list B inside list A, B is stepped first, and then A
    // is found by B's identity. Running lists are collected again each turn because a step may end
    // or register some.
    while (true) {
        CollectRunning(Role::List, lists.Holders);
        const auto holder = std::ranges::find_if(lists.Holders, holdsIdentity);
        if (holder == lists.Holders.end()) {
            return;
        }
        const Ptr<CompositeAction> list = *holder;
        list->Update(deltaTime);
        advanced.push_back(list);
        identity = IdentityOf(*list);
    }
}

void AsyncManager::AdvanceOtherActions(double deltaTime, PassLists& lists) {
    std::vector<Ptr<AsyncAction>>& actions = lists.Others;
    CollectRunning(Role::Other, actions);
    // A wait that has become due by now, for instance one started earlier in this pass, is left
    // for the next step, where AdvanceEndingWaits can take it in order.
    std::erase_if(actions, [&](Ptr<AsyncAction> action) {
        const auto wait = Cast<WaitAction>(action);
        return wait && wait->PreviewCompletion(deltaTime);
    });
    // False sorts before true, so at an equal global index a wait goes ahead of the other actions.
    SortStably(actions, [](Ptr<AsyncAction> action) {
        return std::pair(action->GetGlobalOrderIndex(), !Is<WaitAction>(action));
    });
    AdvanceEach(actions, deltaTime);
}

// Replays

bool AsyncManager::IsPlayHistoryAction(const ViewModels::Action& action) const {
    return _runner && _runner->Contains(action);
}

bool AsyncManager::CanPlayHistoryProceed() const {
    return std::ranges::none_of(_asyncActions, [&](const Registration& entry) { return BlocksReplay(*entry.Action); });
}

// At a count of 9 a wait still holds the replay up, at 10 it no longer does, and one lasting 100
// or more never does. A runner must be set once a wait is registered. A hand animation blocks
// while registered, a move only while running.
bool AsyncManager::BlocksReplay(AsyncAction& action) const {
    if (const auto wait = Cast<WaitAction>(action)) {
        return !_runner->IsUsingExtendFrameAction() && _previousWaitActions.GetOr(action) <= MaximumBlockingRepeats &&
               wait->GetDuration() < EndlessWaitSeconds;
    }
    return action.GetKind() == Kind::HandAnimation || (action.GetKind() == Kind::Move && action.IsRunning());
}

void AsyncManager::CheckWaitingTimes() {
    if (std::ranges::any_of(_asyncActions, [](const Registration& entry) { return entry.Role == Role::Wait; })) {
        return;
    }
    const float limit = _engine->GetMediaCenter()->IsShowMedia() ? TimeoutWhenMediaShownSeconds : TimeoutSeconds;
    if (std::ranges::none_of(_asyncActions, [&](const Registration& entry) { return entry.WaitingTime >= limit; })) {
        return;
    }
    for (const Registration& entry : std::vector(_asyncActions)) {
        const Ptr<AsyncAction> action = entry.Action;
        const bool mayTakeLong = Is<CompositeAction>(action) || action->GetKind() == Kind::SimulationWait ||
                                 action->GetKind() == Kind::Streak;
        if (entry.WaitingTime >= limit && !mayTakeLong) {
            GiveUpOn(*action);
        }
    }
}

void AsyncManager::GiveUpOn(AsyncAction& action) {
    const std::string report = Helpers::ConditionHelper::GetUnmatchedConditionsString(action.GetConditions());
    if (!action.GetConditions()) {
        FailReplay(Format("Waiting too long for {0}, {1}, because of unmatched conditions:\n\n{2}",
                          action.RuntimeType().GetFullName(), action.GetFullId(), report));
        return;
    }
    // An unmatched data condition bound to active states leaves only a warning, and the replay can
    // go on without the action. Any other unmatched condition fails the replay.
    for (const auto condition : Helpers::ConditionHelper::GetUnmatchedConditions(action.GetConditions())) {
        const auto dataCondition = Cast<ViewModels::Conditions::DataCondition>(condition);
        if (dataCondition && dataCondition->IsBindingToActiveStates()) {
            DebugHelper::LogWarning(LogCategory::ContentOrArt, report);
        } else {
            FailReplay(report);
        }
    }
    action.ClearConditions();
    Remove(action);
    action.SetIsRunning(false);
}

// The flag stops later steps only; a check of waiting times that is under way still finishes its
// loop.
void AsyncManager::FailReplay(const std::string& reason) {
    _isEnabled = false;
    DebugHelper::LogError(LogCategory::Platform, Format("{0}\n\n{1}", DescribeReplayPosition(*_engine), reason),
                          Exception(""));
}

void AsyncManager::PrepareForSaving() {
    if (!_runner || !_runner->GetCurrentActionInvoked() || _engine->GetSetup()->IsResume()) {
        return;
    }
    const ViewModels::Action& current = _runner->GetCurrentAction();
    // An action still running is not recorded as the last one, and neither is a separator, so the
    // engine keeps the id it had.
    if (!current.IsRunning() && current.GetComments() != "Separator") {
        _engine->SetLastActionId(current.GetId());
    }
}

std::string AsyncManager::GetDebugInfo() const {
    const auto lineOf = [this](int number, const AsyncAction& action) {
        return Format("{0}{1}. {2}: {3}\n", number, IsPlayHistoryAction(action) ? " (PH)" : "",
                      action.RuntimeType().GetName(), action.GetId());
    };

    // Actions appear in registration order, so a child shows above its list; (PH) marks those of
    // the play history.
    std::string text = Format("ASYNC ACTIONS ({0})\n\n", _asyncActions.size());
    for (int number = 1; const Registration& entry : _asyncActions) {
        text += lineOf(number++, *entry.Action);
    }
    text += Format("\nSKIPPED ACTIONS ({0})\n\n", _skippedActions.GetCount());
    for (int number = 1; const auto& [action, report] : _skippedActions) {
        text += lineOf(number++, *action) + "\n" + report + "\n";
    }
    return text;
}

} // namespace Zemra::Zarar::Core
