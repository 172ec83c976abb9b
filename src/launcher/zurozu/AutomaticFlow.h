#pragma once

#include "launcher/host/ZurozuAppMessageManager.h"
#include "launcher/menu/CheckNewAssetsResult.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class UILabel;
}

namespace Quintor::Portix::Menu::Scripts {
class PortixScene;
class SimulationObject;
namespace DataAndAPI {
class Simulation;
}
} // namespace Quintor::Portix::Menu::Scripts

namespace Quintor::Portix::Zurozu {

/// The headless launcher of host-embedded mode: the host application picks a simulation, and this downloads and
/// starts it. At start it loads the built-in catalogue, signs in with the demo account to obtain a token for
/// downloads and tells the host that it is ready. A status line tells the learner what is happening.
class AutomaticFlow : public Kelvo::Component {
    OBJECT(AutomaticFlow, Kelvo::Component)

public:
    NESTED_ENUM(DownloadState, NotStarted, CheckingAssets, Downloading, Completed, Cancelled);

    static constexpr const char* SettingsFile = "Settings.xml";
    static constexpr const char* CameraModeAttribute = "CameraMode";
    static constexpr const char* CameraModeValue = "Standard";
    static constexpr const char* SimulationScene = "MainSceneZurozu";

    /// The id of the simulation most recently requested, kept across scene changes.
    static const std::string& GetCurrentSimulationId();

    void OnZurozuAppMessageReceived(const CommunicationMessage& message);
    Routine DownloadAndLaunchSimulation(std::string simulationId, bool isResume);
    void CheckAssets();
    void OnNewAssetsChecked(bool newAssetsAvailable, bool isUpdate, const std::string& engineCode);
    void StartCurrentSimulation();
    void DownloadCurrentSimulation();
    void UpdateSettingsCameraMode(const Menu::Scripts::SimulationObject& simulationObject);
    void CleanupScene();
    void DisposeCurrentSimulationObject();
    std::string GetSimulationIdFromMessage(const CommunicationMessage& message);

    void OnDownloadStarted(const std::string& name);
    void OnDownloadProgress(const std::string& simName, float progress);
    void OnDownloadCompleted(const std::string& name);
    void OnDownloadError(const std::string& name, const std::string& error);
    void OnDownloadCancelled(const std::string& name);
    void OnReceivedAccessToken();

    DownloadState GetDownloadState() const { return _downloadState; }
    const Menu::Scripts::CheckNewAssetsResult& GetAssetCheckingResult() const { return _assetCheckingResult; }
    Ptr<Menu::Scripts::SimulationObject> GetCurrentSimulationObject() const { return _currentSimulationObject; }
    std::string GetStatusText() const;

    Weak<Kelvo::UILabel> _statusText;
    /// The demo account; the settings of the deployment fill it.
    std::string UserName;
    std::string Password;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Routine CheckNewAssets();
    Routine CheckAgainAfterDownload();
    void ShowStatus(std::string text);
    void SubscribeTo(Menu::Scripts::SimulationObject& simulationObject);
    bool CheckAutosave(const CommunicationMessage& message);

    Weak<Menu::Scripts::PortixScene> _portixScene;
    Weak<Menu::Scripts::SimulationObject> _currentSimulationObject;
    Ref<Menu::Scripts::DataAndAPI::Simulation> _currentSimulation;
    Menu::Scripts::CheckNewAssetsResult _assetCheckingResult;
    Weak<ZurozuAppMessageManager> _bridge;
    std::string _status;
    bool _isLoadAutosave = false;
    DownloadState _downloadState = DownloadState::NotStarted;
    /// Counts the content checks; only the answer of the latest one is heard.
    int _checkCount = 0;
};

} // namespace Quintor::Portix::Zurozu
