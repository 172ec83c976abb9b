#pragma once

#include "core/collections/Dictionary.h"
#include "foundation/random/Random.h"
#include "kit/time/DateTime.h"
#include "viewmodels/base/Base.h"
#include "viewmodels/chemistry/simulations/PlotData.h"

namespace Zemra::Zarar::Model::Simulator {
class SimulationModel;
}

namespace Zemra::Zarar::ViewModels::Conditions {
class Condition;
}

namespace Zemra::Zarar::ViewModels::Simulators {

using PlotDataMap = Core::Dictionary<Ref<PlotData>>;

/// A periodic process on laboratory time. At each iteration it runs, for every content that takes part and
/// meets its condition, that content's own copy of its action list.
class Simulation : public Base, public virtual Interfaces::IContextElement {
    OBJECT(Simulation, Base)

public:
    static const Property<double> MinutesBetweenIterationsProperty;
    static const Property<Ref<PlotDataMap>> DataProperty;
    static const Property<float> MinutesSinceLastIterationProperty;
    static const Property<bool> IsRunningProperty;
    /// After each run a content sits out fewer iterations than this, chosen at random.
    static const Property<int> MaxIterationSkipProperty;
    static const Property<int> MaxIterationsPerFrameProperty;
    static const Property<Ref<Actions::CompositeAction>> ActionsProperty;
    static const Property<Ref<Conditions::CompositeCondition>> ConditionsProperty;

    void Init(Model::Simulator::SimulationModel& model, Ptr<IViewModel> parent);

    double GetMinutesBetweenIterations() const { return Get(MinutesBetweenIterationsProperty); }
    void SetMinutesBetweenIterations(double value) { Set(MinutesBetweenIterationsProperty, value); }
    Ptr<PlotDataMap> GetData() const { return Get(DataProperty); }
    void SetData(Ptr<PlotDataMap> value) { Set(DataProperty, value); }
    float GetMinutesSinceLastIteration() const { return Get(MinutesSinceLastIterationProperty); }
    void SetMinutesSinceLastIteration(float value) { Set(MinutesSinceLastIterationProperty, value); }
    bool IsRunning() const { return Get(IsRunningProperty); }
    int GetMaxIterationSkip() const { return Get(MaxIterationSkipProperty); }
    int GetMaxIterationsPerFrame() const { return Get(MaxIterationsPerFrameProperty); }
    Ptr<Actions::CompositeAction> GetActions() const { return Get(ActionsProperty); }
    void SetActions(Ptr<Actions::CompositeAction> value) { Set(ActionsProperty, value); }
    Ptr<Conditions::CompositeCondition> GetConditions() const { return Get(ConditionsProperty); }
    void SetConditions(Ptr<Conditions::CompositeCondition> value) { Set(ConditionsProperty, value); }

    /// The laboratory time up to which iterations have been counted.
    DateTime GetCurrentTime() const { return _currentTime; }
    /// One for each content that ran in each iteration.
    int GetTotalIterations() const { return _totalIterations; }
    int GetIterationsToWait() const { return _iterationsToWait; }
    void SetIterationsToWait(int target);
    double GetIterationsPerSecond() const { return 1 / (GetMinutesBetweenIterations() * 60); }
    /// Measured in debug mode only.
    double GetAverageIterationTimeInMilliseconds() const { return _averageIterationMilliseconds; }

    void Start();
    void Stop();
    /// Raises one iteration for each whole interval that has passed.
    void Update();
    void TriggerIterations(int iterationsPassed);
    /// Tells whether the content's turn came and its condition held.
    bool RunIteration(Content& content);

    void AddIterationHandler(Content& content, const Callback& handler);
    void RemoveIterationHandler(Content& content, const Callback& handler);
    bool CheckIfSimulationCanBeRun();
    bool CheckIfSimulationShouldRun(Ptr<Conditions::Condition> condition) const;
    /// Made at first use under the content; null when the simulation has none.
    Ptr<Conditions::Condition> GetConditionForContent(Content& content);
    Ptr<Action> GetActionForContent(Content& content);

    void Activate() override;
    void Deactivate() override;

    Event<> IterationTriggered;

protected:
    void OnLoad() override;

private:
    struct IterationSkipCounter {
        int Remaining = 0;
        int Total = 0;
    };

    struct Participant {
        Weak<Content> Owner;
        IterationSkipCounter Skips;
        Ref<Conditions::Condition> Condition;
        Ref<ViewModels::Action> Action;
    };

    Participant& GetParticipant(Content& content);
    void ForgetDestroyedContents();
    bool TakeTurn(IterationSkipCounter& skips);
    void TriggerTimedIteration();
    double CheckInterval(double minutes) const;
    void Restart();

    std::vector<Weak<Content>> _contents;
    /// By the serial of the content.
    OrderedMap<uint64_t, Participant> _participants;
    Helpers::Random _random;
    DateTime _currentTime;
    double _averageIterationMilliseconds = 0;
    int _totalIterations = 0;
    int _iterationsToWait = 0;
    int _visitedContents = 0;
};

} // namespace Zemra::Zarar::ViewModels::Simulators
