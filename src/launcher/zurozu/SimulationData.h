#pragma once

#include "kit/Kit.h"

namespace Quintor::Portix::Menu::Scripts::DataAndAPI {
class Simulation;
}

namespace Quintor::Portix::Zurozu {

/// The catalogue that the host-embedded build carries instead of fetching it: the rows of the deployment's
/// launcher settings, in their order.
class SimulationData {
public:
    /// Replaces both lists of the store with a fresh copy of the rows, dropping records that the host added.
    static void InitializeHardcodedSimulations();
    /// Throws `FormatException` for rows that are no JSON array of simulation records.
    static std::vector<Ref<Menu::Scripts::DataAndAPI::Simulation>> ReadRows(std::string_view json);
};

} // namespace Quintor::Portix::Zurozu
