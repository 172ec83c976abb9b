/*
 * Ties a catalogue record to the download of its content: InitSimObject takes the record, and
 * StartDownload lets the base class begin before DownloadStarted tells the listeners the record's
 * name.
 */
#include "launcher/menu/SimulationObject.h"

#include "launcher/api/ApiRecords.h"

namespace Quintor::Portix::Menu::Scripts {

void SimulationObject::Describe(TypeBuilder<SimulationObject>& type) {
    type.Member("SimulationData", &SimulationObject::GetSimulationData);
}

void SimulationObject::InitSimObject(Ptr<DataAndAPI::Simulation> simData) {
    SimulationData = simData;
    // A null record empties the name, so none is left from an earlier one.
    EngineXmlName = simData ? simData->engine_xml : std::string();
    ResetEvents();
}

void SimulationObject::StartDownload(const std::string& settingsXmlPath, std::optional<int> lastAttemptId,
                                     const std::string& authentication) {
    QuintorPlayerComponentBase::StartDownload(settingsXmlPath, lastAttemptId, authentication);
    DownloadStarted(SimulationData ? SimulationData->name : std::string());
}

} // namespace Quintor::Portix::Menu::Scripts
