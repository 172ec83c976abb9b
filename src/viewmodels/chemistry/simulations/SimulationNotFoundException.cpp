/*
 * Builds the message for a simulation id that was not found, adding the ids the engine does hold
 * so that a misspelt one can be spotted.
 */
#include "viewmodels/chemistry/simulations/SimulationNotFoundException.h"

#include "engine/IEngine.h"
#include "viewmodels/base/collections/BaseCollection.h"
#include "viewmodels/chemistry/simulations/Simulation.h"

namespace Zemra::Zarar::Core::Exceptions {
namespace {

// The comma goes before each id but the first, as in "a, b"; without ids a sentence takes the
// list's place.
std::string ListSimulations(const IEngine& engine) {
    std::string ids;
    for (const auto simulation : *engine.GetSimulations()) {
        ids += (ids.empty() ? "" : ", ") + simulation->GetId();
    }
    return ids.empty() ? "No simulations are defined" : ids;
}

} // namespace

SimulationNotFoundException::SimulationNotFoundException(const IViewModel& sender, const std::string& simulationId)
    : ElementException(sender, "Failed to find Simulation with Id: {0}\nAvailable Simulations are: {1}", simulationId,
                       ListSimulations(*sender.GetEngineRoot())) {}

} // namespace Zemra::Zarar::Core::Exceptions
