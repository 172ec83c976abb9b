/*
 * Keeps two separate records: the list of simulations, which Update and Get work on, and a map of
 * the iterations still to wait for, which alone feeds the two waiting queries.
 */
#include "engine/managers/SimulationManager.h"

#include "engine/managers/FindSingleById.h"
#include "viewmodels/chemistry/simulations/Simulation.h"

namespace Zemra::Zarar::Core {

namespace {

/// An overdue simulation counts a whole interval.
double SecondsToNextIteration(const ViewModels::Simulators::Simulation& simulation) {
    // With an interval of 5 minutes, 2 minutes elapsed leave 180 seconds, while 5 or more give
    // 300.
    const double interval = simulation.GetMinutesBetweenIterations();
    const double remaining = interval - simulation.GetMinutesSinceLastIteration();
    return (remaining > 0 ? remaining : interval) * 60;
}

} // namespace

void SimulationManager::Add(Simulation& simulation) {
    _simulations.emplace_back(simulation);
}

void SimulationManager::Remove(Simulation& simulation) {
    if (const auto found = std::ranges::find(_simulations, Ref<Simulation>(simulation)); found != _simulations.end()) {
        _simulations.erase(found);
    }
}

void SimulationManager::Update() {
    // Runs over a copy, so a simulation may add or remove others meanwhile. One removed midway
    // still gets its update in this round.
    for (const auto& simulation : std::vector(_simulations)) {
        simulation->Update();
    }
}

Ptr<SimulationManager::Simulation> SimulationManager::Get(std::string_view id) const {
    return FindSingleById<Simulation>(_simulations, id);
}

void SimulationManager::UpdateSimulationWaitingIterations(Simulation& simulation, int iterations) {
    _iterationsToWait[simulation] = iterations;
}

int SimulationManager::GetIterationsToWait() const {
    // The maximum of an empty range is undefined, hence the check. The longest wait counts.
    return _iterationsToWait.IsEmpty() ? 0 : std::ranges::max(_iterationsToWait.GetValues());
}

double SimulationManager::GetMinSecondsToNextIteration() const {
    std::vector<double> seconds;
    for (const auto& [simulation, iterations] : _iterationsToWait) {
        seconds.push_back(SecondsToNextIteration(*simulation));
    }
    // Zero also stands for nothing to wait for.
    return seconds.empty() ? 0 : std::ranges::min(seconds);
}

void SimulationManager::ReleaseReferences() {
    _simulations.clear();
    _iterationsToWait.Clear();
}

} // namespace Zemra::Zarar::Core
