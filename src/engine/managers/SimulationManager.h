#pragma once

#include "engine/Forward.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// The running lab-time simulations, and the iterations that scripts wait for.
class ISimulationManager {
public:
    using Simulation = ViewModels::Simulators::Simulation;

    virtual ~ISimulationManager() = default;

    virtual int GetTotalIterationCounter() const = 0;
    virtual void SetTotalIterationCounter(int value) = 0;
    virtual void Add(Simulation& simulation) = 0;
    virtual void Remove(Simulation& simulation) = 0;
    /// Once for each rendered frame.
    virtual void Update() = 0;
    /// Null when none runs; refuses an id that two share.
    virtual Ptr<Simulation> Get(std::string_view id) const = 0;

    /// The entry stays after the simulation has stopped.
    virtual void UpdateSimulationWaitingIterations(Simulation& simulation, int iterations) = 0;
    /// The largest of those entries.
    virtual int GetIterationsToWait() const = 0;
    /// Over the simulations that have an entry; 0 when there is none.
    virtual double GetMinSecondsToNextIteration() const = 0;
};

} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core {

class SimulationManager : public Object, public Interfaces::ISimulationManager {
    PLAIN_OBJECT(SimulationManager, Object)

public:
    int GetTotalIterationCounter() const override { return _totalIterationCounter; }
    void SetTotalIterationCounter(int value) override { _totalIterationCounter = value; }
    void Add(Simulation& simulation) override;
    void Remove(Simulation& simulation) override;
    void Update() override;
    Ptr<Simulation> Get(std::string_view id) const override;

    void UpdateSimulationWaitingIterations(Simulation& simulation, int iterations) override;
    int GetIterationsToWait() const override;
    double GetMinSecondsToNextIteration() const override;

    void ReleaseReferences() override;

private:
    std::vector<Ref<Simulation>> _simulations;
    OrderedMap<Ref<Simulation>, int> _iterationsToWait;
    int _totalIterationCounter = 0;
};

} // namespace Zemra::Zarar::Core
