#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers {

/// Says which actions a replay without the 3D runtime may skip. The rows belong to particular
/// simulations, so the player itself brings none. Reached through `Global`.
struct PlayHistoryHelper {
    /// The ids of the actions, by the id of the simulation.
    OrderedMap<std::string, std::vector<std::string>> IdsAllowedToSkip;

    /// Empty for a simulation without a row.
    static std::vector<std::string> GetIdsAllowedToSkip(std::string_view labId) {
        return Global<PlayHistoryHelper>().IdsAllowedToSkip.GetOr(labId);
    }
};

} // namespace Zemra::Zarar::Helpers
