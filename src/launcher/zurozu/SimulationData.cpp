/*
 * Turns the catalogue JSON of the current launcher settings into simulation records and hands them
 * to the shared data controller.
 */
#include "launcher/zurozu/SimulationData.h"

#include "kit/json/Json.h"
#include "launcher/api/ApiRecords.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LauncherSettings.h"

namespace Quintor::Portix::Zurozu {

std::vector<Ref<Menu::Scripts::DataAndAPI::Simulation>> SimulationData::ReadRows(std::string_view json) {
    const Json rows = ParseJson(json);
    // An empty array passes and gives an empty list; an object or a null throws.
    if (!rows.is_array()) {
        throw FormatException(std::string("The built-in catalogue is no JSON array."));
    }
    std::vector<Ref<Menu::Scripts::DataAndAPI::Simulation>> simulations;
    for (const Json& row : rows) {
        simulations.push_back(Menu::Scripts::DataAndAPI::ReadSimulation(row));
    }
    return simulations;
}

void SimulationData::InitializeHardcodedSimulations() {
    // The rows are read in full before the call, so a faulty catalogue throws and leaves the
    // store's list as it was.
    Menu::Scripts::DataAndAPI::DataController::Instance().SetSimulationList(
        ReadRows(LauncherSettings::Current().CatalogueJson));
}

} // namespace Quintor::Portix::Zurozu
