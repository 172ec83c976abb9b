/*
 * Extracts the simulation and release ids from the engine document's URL with one regular
 * expression.
 */
#include "settings/ReleaseInformation.h"

#include "kit/Kit.h"
#include "kit/text/Regex.h"

namespace Zemra::Zarar::Settings {

std::optional<ReleaseInformation> ReleaseInformation::TryParse(std::string_view engineXml) {
    // "x/simulation/abc/r12/Engine.xml" gives "abc" and "12".
    static const Regex EngineXmlPattern(R"(.*\/simulation\/(?<simulationId>.*)\/r(?<releaseId>.*)\/Engine.*)");
    const RegexMatch match = EngineXmlPattern.Match(engineXml);
    if (!match) {
        return std::nullopt;
    }
    ReleaseInformation release{match["simulationId"], match["releaseId"]};
    // The groups also match nothing, so "x/simulation//r12/Engine.xml" fits the pattern and is
    // refused here.
    if (release.SimulationId.empty() || release.ReleaseId.empty()) {
        throw Exception("Failed to extract release information from {0}, got SimulationId: {1}; ReleaseId: {2}",
                        engineXml, release.SimulationId, release.ReleaseId);
    }
    return release;
}

} // namespace Zemra::Zarar::Settings
