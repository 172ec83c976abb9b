#pragma once

#include "engine/Forward.h"
#include "foundation/Exceptions.h"

namespace Zemra::Zarar::Core::Exceptions {

/// Names the simulation that was asked for and those that there are.
class SimulationNotFoundException : public ElementException {
public:
    SimulationNotFoundException(const IViewModel& sender, const std::string& simulationId);
};

} // namespace Zemra::Zarar::Core::Exceptions
