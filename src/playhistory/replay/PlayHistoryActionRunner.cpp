/*
 * Plays a flat list of recorded actions one after another. An Update waits, or tries the current
 * action and goes on down the list until one has to wait. An action that has run is left once it
 * stops running; a stuck one is retried after the tablet has been moved, then forced, or ends the
 * run with an exception. The progress in _current belongs to the action at _executionIndex and is
 * cleared whenever that index moves. Failures are gathered as text in _shortfalls, which must be
 * complete before Completed is raised, because the replayer builds its verdict from them in that
 * event.
 */
#include "playhistory/replay/PlayHistoryActionRunner.h"

#include "core/scopes/HierarchicalDictionary.h"
#include "engine/IEngine.h"
#include "engine/services/IPauseManager.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/helpers/PlayHistoryHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Number.h"
#include "kit/text/Text.h"
#include "kit/xml/XmlDocument.h"
#include "model/actions/ActionModel.h"
#include "playhistory/actions/Click.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/conditions/DataCondition.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/WaitActions.h"
#include "viewmodels/actions/progress/ProgressActions.h"
#include "viewmodels/progression/engine/SavingInfo.h"
#include "viewmodels/progression/quests/Mission.h"
#include "viewmodels/progression/quests/Quest.h"
#include "viewmodels/progression/quests/Task.h"
#include "viewmodels/progression/quests/TaskCollection.h"

namespace Zemra::Zarar::ViewModels::Actions {
namespace {

// The result counts steps, not time. A timeout of 2000 gives 3000 steps, while 1000 or less, zero
// included, gives the default 2400. A timeout a little above the minimum therefore waits for fewer
// steps than none at all: 1200 gives 1800.
int GetIterationsToWait(const Action& action) {
    using Runner = PlayHistoryActionRunner;
    const int timeout = action.GetConditionTimeout();
    return timeout > Runner::MinimumWaitingThreshold
               ? Number::RoundToInt(static_cast<float>(timeout) * Runner::IterationMultiplierBuffer)
               : Runner::DefaultWaitingThreshold;
}

std::string UnmatchedConditionsOf(const Action& action) {
    return Helpers::ConditionHelper::GetUnmatchedConditionsString(action.GetConditions());
}

/// A condition as an author writes it in the document, without the id that the player gives it.
std::string AsWritten(const Model::BaseModel& model) {
    const XmlDocument document = XmlDocument::Parse(ViewModels::SavingInfo::SerializeToString(model));
    std::string name = document.GetRoot().GetName();
    // The element is named after the model's type, so WaitModel is shown as Wait; a name without
    // that ending stays whole. Only attributes of the root are added below, so nested elements are
    // left out of the text.
    if (name.ends_with("Model")) {
        name.resize(name.size() - std::string_view("Model").size());
    }
    std::string text = "<" + name;
    for (const XmlAttribute& attribute : document.GetRoot().GetAttributes()) {
        if (attribute.Name != "Id" && !attribute.Name.starts_with("xmlns")) {
            text += Format(" {0}=\"{1}\"", attribute.Name, attribute.Value);
        }
    }
    return text + "/>";
}

/// One line for each condition that does not hold: where it is written, what it reads and what it wants.
std::string ListUnmatched(const IEngine& engine, Ptr<Conditions::Condition> root) {
    // Every entry ends with a line break, so callers can append further text directly. The result
    // is empty when nothing is unmatched.
    std::string lines;
    for (const Ptr<Conditions::Condition> leaf : Helpers::ConditionHelper::GetUnmatchedConditions(root)) {
        const Model::BaseModel& model = leaf->GetModel<Model::BaseModel>();
        // A model without a source line has no place to report, and its entry then starts with the
        // condition itself.
        const std::string where = model.SourceLine > 0 ? engine.PlaceOfModel(model) + ": " : "";
        if (const auto data = Cast<Conditions::DataCondition>(leaf)) {
            lines +=
                Format("  {0}{1} is {2}, where {3} {4} is wanted\n", where, data->GetTargetText(),
                       data->DescribeTarget(";"), data->GetComparison(), Text::Join(";", data->GetComparisonValues()));
        } else {
            lines += Format("  {0}{1} does not hold\n", where, AsWritten(leaf->GetModel<Model::BaseModel>()));
        }
    }
    return lines;
}

/// The tasks that have begun and are not done, each with the conditions that it still waits for; empty when none.
std::string DescribeOpenTasks(const IEngine& engine) {
    std::string open;
    if (const auto quest = engine.GetActiveQuest()) {
        for (const auto mission : *quest->GetMissions()) {
            for (const auto task : *mission->GetTasks()) {
                if (task->IsAvailable()) {
                    open += Format("The task {0} is not done; it waits for:\n{1}", task->GetId(),
                                   ListUnmatched(engine, task->GetCompletedWhen()));
                }
            }
        }
    }
    return open;
}

} // namespace

void PlayHistoryActionRunner::Init(const Model::Actions::CompositeActionModel& model, IEngine& engine,
                                   Ptr<Core::PlayHistory::KivtabManipulator> kivtabManipulator,
                                   std::vector<std::string> tasks) {
    _engine = engine;
    _kivtabManipulator = kivtabManipulator;
    _actions = Helpers::ActionHelper::CreateActions(*model.Actions, engine, engine);
    _tasks = std::move(tasks);
    // Gives each action exactly one entry, so _tasks and _actions share their index. Actions
    // without a name get an empty one, which means that they wait for no task.
    _tasks.resize(_actions.size());
    for (const Ref<Action>& action : _actions) {
        _serials.insert(action->GetSerial());
        _isUsingExtendFrameAction |= action->RuntimeType() == TypeOf<ExtendFrame>();
        // Lets the runner hear of an action that ends outside its own Update; see OnStepCompleted.
        action->Completed = {this, &PlayHistoryActionRunner::OnStepCompleted};
    }
    // A run resumed from a save goes on with what the run before the save found, which its verdict tells too.
    if (const auto& found = engine.GetModel()->ReplayShortfalls) {
        // Copied straight into the member: AddShortfall would append each of them to the engine's
        // list a second time.
        _shortfalls = found->ToVector();
    }
}

// Writes to both lists, since the verdict reads the runner's own and a resumed run starts from the
// engine's. The engine's list stays null until there is something to keep. Texts end with a line
// break, as the verdict joins them with nothing between.
void PlayHistoryActionRunner::AddShortfall(const std::string& shortfall) {
    _shortfalls.push_back(shortfall);
    Ref<List<std::string>>& kept = _engine->GetModel()->ReplayShortfalls;
    if (!kept) {
        kept = Make<List<std::string>>();
    }
    kept->Add(shortfall);
}

// A step that ends in the engine's step after the runner's own, as a click does, is done from then on: a save taken
// before the runner's next step resumes after it, where the resumed run would take it again, a click twice.
void PlayHistoryActionRunner::OnStepCompleted() {
    // The index is tested first because GetCurrentAction refuses a position past the end. While
    // the tablet is being moved, the action has been ended by force just to be tried again, so
    // that end must not become the point to resume from.
    if (_executionIndex < _actions.size() && !_current.IsManipulatingKivtab && !GetCurrentAction().IsRunning()) {
        NoteResumePoint(GetCurrentAction());
    }
}

bool PlayHistoryActionRunner::Contains(const Action& action) const {
    return _serials.contains(action.GetSerial());
}

Action& PlayHistoryActionRunner::GetCurrentAction() const {
    CheckIndex(static_cast<int64_t>(_executionIndex), _actions.size());
    return *_actions[_executionIndex];
}

void PlayHistoryActionRunner::Update(double deltaTime) {
    if (IsHeld()) {
        return;
    }
    // Queued time uses up whole steps. With 0.05 queued and steps of 0.03, two steps are spent
    // here (0.02, then -0.01) and the third goes on. The overshoot stays in the field and shortens
    // the next queued wait.
    if (_waitingTime > 0) {
        _waitingTime -= deltaTime;
        return;
    }
    // Handles an action that was started in an earlier step and has ended since. It has to come
    // before the loop, which would otherwise invoke the finished action again. If the async
    // manager holds the replay back, the same check is made in the next step.
    if (_current.IsActivated && _current.IsInvoked && !GetCurrentAction().IsRunning()) {
        NoteResumePoint(GetCurrentAction());
        if (!CanProceed()) {
            return;
        }
        SwitchToNextAction();
    }
    // Several actions may pass in one step when each is done at once. A completed quest ends the
    // run even if actions are left in the list.
    while (_executionIndex < _actions.size() && !IsQuestComplete()) {
        if (!StepCurrentAction(deltaTime)) {
            return;
        }
    }
    // The leftovers are noted and _isCompleted is set before the event, so a listener finds the
    // full list of shortfalls and a runner that no longer steps.
    NoteStepsLeftByTheEnd();
    _isCompleted = true;
    DebugHelper::Log(LogCategory::Platform, "SimulationCompleted");
    Completed();
}

bool PlayHistoryActionRunner::IsHeld() const {
    const bool isFrozen =
        _engine->IsPlayerStart() && _engine->GetPauseManager()->GetState() == Helpers::PauseState::Freeze;
    return _isCompleted || _isPaused || isFrozen;
}

bool PlayHistoryActionRunner::IsQuestComplete() const {
    const auto quest = _engine->GetActiveQuest();
    // The percentage is a fraction, where 1 means all of it. Without an active quest the run goes
    // on to the end of its list.
    return quest && quest->GetMissions()->GetPercentCompleted() == 1;
}

bool PlayHistoryActionRunner::CanProceed() const {
    return _engine->GetAsyncManager()->CanPlayHistoryProceed();
}

// True means that the action was left and the loop may try the next one in the same step. False
// ends the step, whether the action is still waiting, the run was stopped for its task, or WaitFor
// has already moved on.
bool PlayHistoryActionRunner::StepCurrentAction(double deltaTime) {
    Action& action = GetCurrentAction();
    if (!action.IsActive()) {
        if (!IsTaskBegun()) {
            return false;
        }
        _current.Iterations = 0;
        action.Activate();
        _current.IsActivated = true;
    }
    if (!TryInvoke(action, deltaTime)) {
        return false;
    }
    // Kept once seen, so that a later step still knows the action ran even if the action itself no
    // longer says so.
    _current.IsInvoked |= action.IsInvoked();
    ++_current.Iterations;
    // An async action normally ends the step here, even when it has just been invoked. The check
    // at the top of Update leaves it in a later step, once it has stopped running.
    if (const Ptr<AsyncAction> waiting = Cast<AsyncAction>(action); waiting && !WaitFor(*waiting, deltaTime)) {
        return false;
    }
    NoteResumePoint(action);
    if (!CanProceed() || !(_current.IsInvoked || _current.IsForced || action.IsTimeout())) {
        return false;
    }
    // Reached by a timeout alone: the action is passed over without having run, which the verdict
    // must tell.
    if (!_current.IsInvoked && !_current.IsForced) {
        NoteShortfall(action, "never ran, as its conditions did not hold in time:\n" +
                                  ListUnmatched(*_engine, action.GetConditions()));
    }
    SwitchToNextAction();
    return true;
}

bool PlayHistoryActionRunner::TryInvoke(Action& action, double deltaTime) {
    // An action that runs or has timed out is not invoked again, but the caller still counts the
    // step, so a run that takes too long also reaches the limits in WaitFor.
    if (action.IsRunning() || action.IsTimeout()) {
        return true;
    }
    if (!_current.IsManipulatingKivtab) {
        action.Invoke(_current.Iterations, false);
    } else if (_kivtabManipulator->IsManipulationDone(deltaTime)) {
        // The steps spent before the tablet was moved do not count against the new attempt.
        _current.Iterations = 0;
        action.Invoke(0, true);
    } else {
        return false;
    }
    return true;
}

// Decides what becomes of an async action in this step. The order matters: the hard limit is
// tested first, then the timeout, then the waiting threshold, after which the tablet is tried
// before force.
bool PlayHistoryActionRunner::WaitFor(AsyncAction& action, double deltaTime) {
    CheckIfWeShouldFail(action);
    if (action.IsTimeout() && !action.IsInvoked()) {
        // The shortfall is noted before the switch, which clears _current and moves the index that
        // names the task. Returning false keeps the caller from switching a second time and so
        // passing over the next action.
        NoteShortfall(action, "never ran, as its conditions did not hold in time:\n" +
                                  ListUnmatched(*_engine, action.GetConditions()));
        action.ForceComplete();
        NoteResumePoint(action);
        SwitchToNextAction();
        return false;
    }
    // The count has already been raised for this step, so with the default threshold the action is
    // given up at step 2401. After the tablet has been moved the threshold is halved, to 1200.
    if (_current.Iterations <= GetIterationsToWait(action) / (_current.IsManipulatingKivtab ? 2 : 1)) {
        return false;
    }
    _current.IsManipulatingKivtab = _kivtabManipulator && _kivtabManipulator->TryManipulate(deltaTime);
    if (_current.IsManipulatingKivtab) {
        action.ForceComplete();
        // Were this left set, Update would take the action that was just ended for one that had
        // run, and go on without the retry.
        _current.IsInvoked = false;
        return false;
    }
    ForceInvokeAction(action);
    return true;
}

// Last resort, used when there is no manipulator or it declines another move. IsForced is what
// lets StepCurrentAction leave an action that was not invoked, and it keeps
// NoteClickThatDidNothing quiet about the click.
void PlayHistoryActionRunner::ForceInvokeAction(AsyncAction& action) {
    _current.IsForced = true;
    action.Invoke(std::numeric_limits<int>::max(), false);
    action.ForceComplete();

    const auto allowedToSkip = Helpers::PlayHistoryHelper::GetIdsAllowedToSkip(_engine->GetLabId());
    // With Kelvo available every forced action is reported as skipped; otherwise just those whose
    // ids the lab allows to be skipped.
    if (Helpers::KelvoHelper::IsKelvoAvailable() || std::ranges::count(allowedToSkip, action.GetId()) > 0) {
        _engine->GetAsyncManager()->AddSkipped(action);
    }
    const auto click = Cast<Click>(action);
    // The text completes the sentence that NoteShortfall begins, for example: The step s3 (Click)
    // of the task t1 was skipped after 2401 steps, as its target could not be clicked.
    NoteShortfall(action,
                  Format("was skipped after {0} steps, as {1}{2}", _current.Iterations,
                         click ? "its target could not be clicked: " + click->ToString() + "\n"
                               : "its conditions never held:\n" + ListUnmatched(*_engine, action.GetConditions()),
                         DescribeOpenTasks(*_engine)));
    const std::string details =
        Is<WaitForCondition>(action) ? "\nUnmatched conditions:\n\n" + UnmatchedConditionsOf(action) : "";
    DebugHelper::LogFormat(LogCategory::Platform, "Trying to skip play history action: {0} ({1})\n{2}", action.GetId(),
                           action.RuntimeType().GetName(), details);
}

void PlayHistoryActionRunner::CheckIfWeShouldFail(AsyncAction& action) {
    // Comes before forcing for long timeouts: 8000 gives a threshold of 12000 steps, so an action
    // still waiting at step 10001 throws here.
    if (_current.Iterations <= MaximumIterations) {
        return;
    }
    // Set before the throw, so that later updates do nothing if the exception is caught. Completed
    // is not raised on this path.
    _isCompleted = true;
    const std::string unmatched = UnmatchedConditionsOf(action);
    if (Is<WaitForCondition>(action)) {
        DebugHelper::LogError(LogCategory::Platform, unmatched, PlatformException("Unmatched conditions"));
    }
    throw PlatformException("Play history cannot proceed.\nFailed at {0}\nConditions are:\n{1}", action.GetId(),
                            unmatched);
}

void PlayHistoryActionRunner::NoteResumePoint(const Action& action) const {
    // Separators are made by PlayHistoryReplayer::Flatten and are not in the history. A save that
    // named one would not be found there, and the replay would start over.
    if (action.GetComments() != SeparatorComment) {
        _engine->SetLastActionId(action.GetId());
    }
}

void PlayHistoryActionRunner::SwitchToNextAction() {
    // Must come first, as it reads the progress of the action being left and the index that names
    // its task.
    NoteClickThatDidNothing(GetCurrentAction());
    _current = {};
    ++_executionIndex;
    if (_kivtabManipulator) {
        _kivtabManipulator->Reset();
    }
}

std::string PlayHistoryActionRunner::TaskOf(size_t index) const {
    return index < _tasks.size() ? _tasks[index] : "";
}

const Action& PlayHistoryActionRunner::StepOfTask(size_t index) const {
    // For a separator, separator and click of one task, starting at the first gives the click. Its
    // id is the one a reader can find in the history, and its timeout sets how long the task is
    // waited for. The search stays within the run of equal task names.
    for (size_t next = index; next < _actions.size() && TaskOf(next) == TaskOf(index); ++next) {
        if (_actions[next]->GetComments() != SeparatorComment) {
            return *_actions[next];
        }
    }
    return *_actions[index];
}

bool PlayHistoryActionRunner::IsTaskBegun() {
    const std::string task = TaskOf(_executionIndex);
    // A task is checked where its run of actions begins; the following ones rely on that. The
    // first action of the list has none before it, so a resumed run checks its task anew.
    if (task.empty() || (_executionIndex > 0 && TaskOf(_executionIndex - 1) == task)) {
        return true;
    }
    const auto found = Cast<Task>(_engine->GetLookup()->Find(task));
    if (found && (found->IsUnlocked() || found->IsDone())) {
        return true;
    }
    const Action& step = StepOfTask(_executionIndex);
    // A task that the lab does not have cannot begin, so the run stops at once. A known one is
    // waited for, 2400 steps by default. The counter is separate from Iterations, which starts at
    // zero when the action is activated.
    if (found && ++_current.TaskWaitIterations <= GetIterationsToWait(step)) {
        return false;
    }
    // Both flags precede the event: the verdict sees from _isStopped that the asserts must not be
    // run.
    _isStopped = true;
    _isCompleted = true;
    const std::string open = DescribeOpenTasks(*_engine);
    const std::string shortfall =
        found ? Format("The step {0} of the task {1} did not happen: the task never began.\n{2}", step.GetId(), task,
                       open.empty() ? "No task has begun that is not done.\n" : open)
              : UnknownTaskShortfall(step.GetId(), task);
    AddShortfall(shortfall);
    DebugHelper::LogWarning(LogCategory::PlayHistory, shortfall);
    DebugHelper::Log(LogCategory::Platform, "SimulationCompleted");
    Completed();
    return false;
}

void PlayHistoryActionRunner::NoteStepsLeftByTheEnd() {
    // The run ends with the lab, as a learner's would: what the history does after that is not done, and need not be,
    // unless it is a step that the lab could never have come to, or a wait for what does not hold even now.
    OrderedMap<std::string, std::vector<std::string>> unbegun;
    // The last entry is left out, because Flatten closes the list with a wait that is no step of
    // the history.
    for (size_t index = _executionIndex; index + 1 < _actions.size(); ++index) {
        Action& step = *_actions[index];
        const std::string task = TaskOf(index);
        // A current action that is still running does not count as done and is examined like those
        // after it.
        const bool hasRun = index == _executionIndex && _current.IsInvoked && !step.IsRunning();
        if (hasRun || step.GetComments() == SeparatorComment) {
            continue;
        }
        const auto found = task.empty() ? nullptr : Cast<Task>(_engine->GetLookup()->Find(task));
        if (!task.empty() && !(found && (found->IsUnlocked() || found->IsDone()))) {
            unbegun[task].push_back(step.GetId());
        } else if (Is<WaitForCondition>(step) && !step.IsConditionMatch()) {
            // Goes past NoteShortfall, which would name the task of the current action and accept
            // one text for it.
            AddShortfall(Format("The step {0} (WaitForCondition){1} waits for what never came: the lab was "
                                "complete, and its conditions do not hold at the end:\n{2}",
                                step.GetId(), task.empty() ? "" : " of the task " + task,
                                ListUnmatched(*_engine, step.GetConditions())));
        }
    }
    // One text for each task: steps s4 and s5 of t2 are reported together as "The steps s4, s5 of
    // the task t2".
    for (const auto& [task, steps] : unbegun) {
        const std::string named = Text::Join(", ", steps);
        AddShortfall(
            Cast<Task>(_engine->GetLookup()->Find(task))
                ? Format("The step{0} {1} of the task {2} did not happen: the lab was complete, and the task had "
                         "never begun.\n",
                         steps.size() > 1 ? "s" : "", named, task)
                : UnknownTaskShortfall(named, task));
    }
}

std::string PlayHistoryActionRunner::UnknownTaskShortfall(const std::string& steps, const std::string& task) {
    return Format("The step {0} did not happen: the history files it under the task {1}, and the lab has no task of "
                  "that name.\n",
                  steps, task);
}

void PlayHistoryActionRunner::NoteShortfall(const Action& action, const std::string& what) {
    // The first text for an action stands. A forced action that the async manager holds back can
    // be forced again in the next step, and would otherwise be reported twice.
    if (std::exchange(_current.IsNoted, true)) {
        return;
    }
    const std::string task = TaskOf(_executionIndex);
    AddShortfall(Format("The step {0} ({1}){2} {3}", action.GetId(), action.RuntimeType().GetName(),
                        task.empty() ? "" : " of the task " + task, what));
}

void PlayHistoryActionRunner::NoteClickThatDidNothing(const Action& action) {
    const auto click = Cast<Click>(action);
    // Concerns a click that is left while still active, neither running nor done. A forced one
    // already has its own text.
    if (click && !_current.IsForced && click->IsActive() && !click->IsRunning() && !click->IsClickDone() &&
        Contains(action)) {
        NoteShortfall(action, "clicked nothing, as its target could not be clicked: " + click->ToString() + "\n");
    }
}

void PlayHistoryActionRunner::Abandon(const std::string& reason) {
    if (_isCompleted) {
        return;
    }
    _isCompleted = true;
    std::string unrun;
    // A current action that was invoked counts as run, so the list starts after it. The closing
    // wait is left out again. If nothing remains, no shortfall is added; Completed is not raised
    // either way, so the caller has to give the verdict itself.
    for (size_t index = _executionIndex + (_current.IsInvoked ? 1 : 0); index + 1 < _actions.size(); ++index) {
        if (_actions[index]->GetComments() != SeparatorComment) {
            unrun += " " + _actions[index]->GetId();
        }
    }
    if (!unrun.empty()) {
        AddShortfall(Format("{0} before these steps of the history ran:{1}\n", reason, unrun));
    }
}

} // namespace Zemra::Zarar::ViewModels::Actions
