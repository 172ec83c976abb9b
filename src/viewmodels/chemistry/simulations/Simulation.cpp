/*
 * Runs conditions and actions repeatedly as the engine's clock advances, for the contents that
 * subscribed. Start adds the simulation to the manager and notes the time; Update turns the time
 * passed since then into whole iterations and raises IterationTriggered for them. RunIteration is
 * one content's turn: it counts down the random skips, checks the condition and invokes the
 * action. Each content has a participant entry with its own skips, condition and action; the
 * scripts are made on first use and retired after the content is gone.
 */
#include "viewmodels/chemistry/simulations/Simulation.h"

#include "engine/managers/SimulationManager.h"
#include "engine/services/IPlayHistoryRecorder.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/random/RandomFactory.h"
#include "kit/text/Number.h"
#include "kit/time/Stopwatch.h"
#include "model/actions/SimulationModels.h"
#include "model/conditions/ConditionModels.h"
#include "settings/ISetup.h"
#include "viewmodels/actions/conditions/CompositeCondition.h"
#include "viewmodels/actions/conditions/ConditionHelper.h"
#include "viewmodels/actions/flow/ActionHelper.h"
#include "viewmodels/actions/flow/CompositeAction.h"
#include "viewmodels/base/sync/Synchronize.h"
#include "viewmodels/progression/clock/IEngineTimer.h"
#include "viewmodels/scene/containers/Content.h"

namespace Zemra::Zarar::ViewModels::Simulators {
namespace {

constexpr double SlowIterationMilliseconds = 500;

// The scripts are created under the simulation; moving them before activation makes them start
// under their content.
void MoveUnder(Base& script, Content& content) {
    script.UpdateParent(content);
    script.Activate();
}

void Retire(Ptr<Base> script) {
    if (script && script->IsActive()) {
        script->Deactivate();
    }
    if (script) {
        script->Destroy();
    }
}

} // namespace

const Property<double> Simulation::MinutesBetweenIterationsProperty{
    {.Default = 1, .Coerce = &Simulation::CheckInterval}};
const Property<Ref<PlotDataMap>> Simulation::DataProperty{{.Flags = Flag::NonPersistent}};
const Property<float> Simulation::MinutesSinceLastIterationProperty{{.Flags = Flag::NonPersistent}};
const Property<bool> Simulation::IsRunningProperty{{.Flags = Flag::NonPersistent | Flag::WriteProtected}};
const Property<int> Simulation::MaxIterationSkipProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<int> Simulation::MaxIterationsPerFrameProperty{{.Flags = Flag::WriteProtected | Flag::Internal}};
const Property<Ref<Actions::CompositeAction>> Simulation::ActionsProperty{{.Flags = Flag::NonPersistentOnPurpose}};
const Property<Ref<Conditions::CompositeCondition>> Simulation::ConditionsProperty{
    {.Flags = Flag::NonPersistentOnPurpose}};

void Simulation::Describe(TypeBuilder<Simulation>& type) {
    type.Implements<IContextElement>();
    type.Property("MinutesBetweenIterations", MinutesBetweenIterationsProperty)
        .Property("Data", DataProperty)
        .Property("MinutesSinceLastIteration", MinutesSinceLastIterationProperty)
        .Property("IsRunning", IsRunningProperty)
        .Property("MaxIterationSkip", MaxIterationSkipProperty)
        .Property("MaxIterationsPerFrame", MaxIterationsPerFrameProperty)
        .Property("Actions", ActionsProperty)
        .Property("Conditions", ConditionsProperty)
        .Member("CurrentTime", &Simulation::GetCurrentTime)
        .Member("TotalIterations", &Simulation::GetTotalIterations)
        .Member("IterationsToWait", &Simulation::GetIterationsToWait, &Simulation::SetIterationsToWait)
        .Member("IterationsPerSecond", &Simulation::GetIterationsPerSecond)
        .Member("AverageIterationTimeInMilliseconds", &Simulation::GetAverageIterationTimeInMilliseconds)
        .Method("Start", &Simulation::Start)
        .Method("Stop", &Simulation::Stop);
}

void Simulation::Init(Model::Simulator::SimulationModel& model, Ptr<IViewModel> parent) {
    Super::Init(model, parent);
    // A negative limit would let TakeTurn draw negative totals and report negative minutes.
    if (GetMaxIterationSkip() < 0) {
        throw ElementException(this, "MaxIterationSkip must not be negative, but is {0}.", GetMaxIterationSkip());
    }
    // A stream of its own, so that skipping neither disturbs the draws of formulas nor differs in a replay.
    _random = Helpers::RandomFactory::MakeQuintorRandom("SimulationSkips");
    SynchronizeWithNullableModel(ActionsProperty, false);
    SynchronizeWithNullableModel(ConditionsProperty, false);
}

// The target is kept here and passed on to the manager; CheckIfSimulationShouldRun asks the
// manager for its target and does not read this field.
void Simulation::SetIterationsToWait(int target) {
    _iterationsToWait = target;
    GetEngineRoot()->GetSimulationManager()->UpdateSimulationWaitingIterations(*this, target);
}

void Simulation::Start() {
    SetProtected(IsRunningProperty, true);
    _currentTime = GetEngineRoot()->GetTime()->GetCurrentTime();
    GetEngineRoot()->GetSimulationManager()->Add(*this);
}

void Simulation::Stop() {
    GetEngineRoot()->GetSimulationManager()->Remove(*this);
    SetProtected(IsRunningProperty, false);
}

void Simulation::Update() {
    const auto seconds =
        static_cast<float>((GetEngineRoot()->GetTime()->GetCurrentTime() - _currentTime).GetTotalSeconds());
    const int iterationsPassed = Number::TruncateToInt(seconds * GetIterationsPerSecond());
    if (iterationsPassed >= 1) {
        // Advances by whole iterations alone, so the rest carries over: one minute apart, 2
        // iterations in 150 seconds move the time by 120 and leave 30 for later. It comes before
        // the handlers run, since one that changes the interval restarts the simulation and sets
        // _currentTime anew; adding afterwards would push it ahead of the clock.
        _currentTime = _currentTime.AddSeconds(iterationsPassed * GetMinutesBetweenIterations() * 60);
        TriggerIterations(iterationsPassed);
    }
}

void Simulation::TriggerIterations(int iterationsPassed) {
    const bool isTimed = GetEngineRoot()->GetSetup()->IsDebugMode();
    // The handlers are tested before each iteration, as the last one may go during a run.
    // Iterations left over then are lost, because their time has already been counted.
    for (int iteration = 0; iteration < iterationsPassed && IterationTriggered.HasHandlers(); ++iteration) {
        if (isTimed) {
            TriggerTimedIteration();
        } else {
            IterationTriggered();
        }
    }
}

// The turn is used up before the condition is asked, so a content whose condition fails has still
// drawn its next skip. _totalIterations counts the turns that ran, not the triggers: one trigger
// with three running contents adds 3. A content without an action counts as well.
bool Simulation::RunIteration(Content& content) {
    if (!TakeTurn(GetParticipant(content).Skips)) {
        return false;
    }
    ++_visitedContents;
    if (!CheckIfSimulationShouldRun(GetConditionForContent(content))) {
        return false;
    }
    if (const Ptr<Action> action = GetActionForContent(content)) {
        action->Invoke();
    }
    ++_totalIterations;
    if (const auto recorder = GetEngineRoot()->GetPlayHistoryRecorder()) {
        recorder->RecordSimulationIteration(*this, true);
    }
    return true;
}

void Simulation::AddIterationHandler(Content& content, const Callback& handler) {
    ForgetDestroyedContents();
    _contents.emplace_back(content);
    IterationTriggered += handler;
}

void Simulation::RemoveIterationHandler(Content& content, const Callback& handler) {
    std::erase(_contents, &content);
    IterationTriggered -= handler;
}

// True once one living content has no condition or a matching one; skips and counters stay
// untouched. The loop walks a copy, so a change of _contents while a condition is made or asked
// cannot upset it.
bool Simulation::CheckIfSimulationCanBeRun() {
    return std::ranges::any_of(std::vector(_contents), [this](Ptr<Content> content) {
        const Ptr<Conditions::Condition> condition = content ? GetConditionForContent(*content) : nullptr;
        return content && (!condition || condition->IsMatch());
    });
}

bool Simulation::CheckIfSimulationShouldRun(Ptr<Conditions::Condition> condition) const {
    if (condition && !condition->IsMatch()) {
        return false;
    }
    const int target = GetEngineRoot()->GetSimulationManager()->GetIterationsToWait();
    // A target of 0 sets no limit, and a time lapse above 1 overrides the target. At normal speed
    // with a target of 5, a turn runs after 4 counted iterations but not after 5.
    return GetEngineRoot()->GetTime()->GetTimeLapseMultiplier() > 1 || target == 0 || _totalIterations < target;
}

Ptr<Conditions::Condition> Simulation::GetConditionForContent(Content& content) {
    Participant& participant = GetParticipant(content);
    if (!participant.Condition && GetConditions()) {
        auto& model = GetConditions()->GetModel<Model::Conditions::ConditionModel>();
        participant.Condition = Helpers::ConditionHelper::CreateCondition(model, *this, *GetEngineRoot());
        MoveUnder(*participant.Condition, content);
    }
    return participant.Condition;
}

// Made on first use, as the condition is, but over a deep copy of the model, so that the contents'
// actions do not share one.
Ptr<Action> Simulation::GetActionForContent(Content& content) {
    Participant& participant = GetParticipant(content);
    if (!participant.Action && GetActions()) {
        auto& model = CastOrThrow<Model::Actions::ActionModel>(GetActions()->GetModel().DeepCopy());
        participant.Action = Helpers::ActionHelper::CreateAction(model, *this, *GetEngineRoot());
        MoveUnder(*participant.Action, content);
    }
    return participant.Action;
}

void Simulation::Activate() {
    Super::Activate();
    AddHandler(MinutesBetweenIterationsProperty, {this, &Simulation::Restart});
    Start();
}

void Simulation::Deactivate() {
    RemoveHandler(MinutesBetweenIterationsProperty, {this, &Simulation::Restart});
    Stop();
    Super::Deactivate();
}

void Simulation::OnLoad() {
    SetData(Make<PlotDataMap>());
    Super::OnLoad();
}

// Adds an entry on first use. The owner set here later tells ForgetDestroyedContents whether the
// content is gone.
Simulation::Participant& Simulation::GetParticipant(Content& content) {
    Participant& participant = _participants[content.GetSerial()];
    participant.Owner = content;
    return participant;
}

void Simulation::ForgetDestroyedContents() {
    // Only contents of an earlier frame are gone altogether, so none of these is in the middle of its turn.
    for (const uint64_t serial : _participants.GetKeys()) {
        // The entry is copied before its removal, since its scripts still have to be retired.
        if (const Participant participant = _participants.At(serial); !participant.Owner) {
            _participants.Remove(serial);
            Retire(participant.Condition);
            Retire(participant.Action);
        }
    }
}

// Says whether the content acts now or sits this one out. With a MaxIterationSkip of 4, a draw of
// 0.6 gives 2.4, cut to 2: the next two calls return false and the third returns true.
bool Simulation::TakeTurn(IterationSkipCounter& skips) {
    if (skips.Remaining > 0) {
        --skips.Remaining;
        return false;
    }
    // Uses the total of the skips just finished, so it has to come before the next draw: after 2
    // skips, at one minute apart, it reports 3 minutes.
    SetMinutesSinceLastIteration(static_cast<float>(GetMinutesBetweenIterations()) *
                                 static_cast<float>(skips.Total + 1));
    if (GetMaxIterationSkip() != 0) {
        skips.Total = Number::TruncateToInt(_random.NextDouble() * GetMaxIterationSkip());
        skips.Remaining = skips.Total;
    }
    return true;
}

void Simulation::TriggerTimedIteration() {
    const auto manager = GetEngineRoot()->GetSimulationManager();
    const Stopwatch stopwatch = Stopwatch::StartNew();
    manager->SetTotalIterationCounter(manager->GetTotalIterationCounter() + 1);
    _visitedContents = 0;
    IterationTriggered();

    const double elapsed = stopwatch.GetElapsed().GetTotalMilliseconds();
    const auto count = manager->GetTotalIterationCounter();
    // A running mean that stores no samples: an average of 10 ms, with 30 ms measured at a count
    // of 4, becomes 10 + 20 / 4 = 15.
    _averageIterationMilliseconds += (elapsed - _averageIterationMilliseconds) / static_cast<double>(count);
    if (elapsed > SlowIterationMilliseconds) {
        DebugHelper::LogFormat(
            LogCategory::Platform,
            "Simulation {0}. Iteration {1}. Contents using simulation: {2}. Milliseconds: {3}. Average "
            "time since start: {4}",
            GetId(), count, _visitedContents, Number::Round(elapsed), Number::Round(_averageIterationMilliseconds));
    }
}

double Simulation::CheckInterval(double minutes) const {
    // The negated comparison refuses NaN too, which a test for minutes <= 0 would let pass.
    if (!(minutes > 0)) {
        throw ElementException(this, "MinutesBetweenIterations must be above 0, but is {0}.", minutes);
    }
    return minutes;
}

// Start notes the time anew, so the part of the old interval that has passed is dropped and the
// new interval counts from now.
void Simulation::Restart() {
    Stop();
    Start();
}

} // namespace Zemra::Zarar::ViewModels::Simulators
