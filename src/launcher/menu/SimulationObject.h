#pragma once

#include "launcher/download/QuintorPlayerComponentBase.h"

namespace Quintor::Portix::Menu::Scripts {

namespace DataAndAPI {
class Simulation;
}

/// One catalogue simulation that the launcher touches: its record, and the download, check and start of its
/// content. The store makes one per simulation name.
class SimulationObject : public Zemra::Zarar::Components::Portix::QuintorPlayerComponentBase {
    OBJECT(SimulationObject, Zemra::Zarar::Components::Portix::QuintorPlayerComponentBase)

public:
    /// Drops every earlier listener with the old events.
    void InitSimObject(Ptr<DataAndAPI::Simulation> simData);

    void StartDownload(const std::string& settingsXmlPath, std::optional<int> lastAttemptId,
                       const std::string& authentication) override;

    Ptr<DataAndAPI::Simulation> GetSimulationData() const { return SimulationData; }
    void SetSimulationData(Ptr<DataAndAPI::Simulation> value) { SimulationData = value; }

    Ref<DataAndAPI::Simulation> SimulationData;
    /// The simulation's name, once per started download.
    Event<const std::string&> DownloadStarted;
    /// Codes for which the learner has accepted that this simulation is shown in English.
    std::vector<std::string> ConfirmedNotSupportedLanguageCodes;
};

} // namespace Quintor::Portix::Menu::Scripts
