#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Zemra::Zarar::Settings {

/// Which release of which simulation is played, as far as the engine document's URL tells.
struct ReleaseInformation {
    /// None for a URL of another shape. Throws when the shape fits but an id is empty.
    static std::optional<ReleaseInformation> TryParse(std::string_view engineXml);

    std::string SimulationId;
    std::string ReleaseId;
};

} // namespace Zemra::Zarar::Settings
