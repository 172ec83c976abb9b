#include "launcher/zurozu/AutomaticFlow.h"

#include "content/portix/Context.h"
#include "engine/services/IEngineHost.h"
#include "engine/startup/BootstrapData.h"
#include "engine/startup/GameEngineReloader.h"
#include "foundation/environment/KelvoHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/json/Json.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "launcher/api/APIHandler.h"
#include "launcher/api/DataController.h"
#include "launcher/api/LanguageManager.h"
#include "launcher/api/LauncherSettings.h"
#include "launcher/menu/PortixScene.h"
#include "launcher/menu/SimulationObject.h"
#include "launcher/zurozu/SimulationData.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Application.h"
#include "platform/widgets/graphics/UILabel.h"
#include "viewmodels/progression/engine/Engine.h"

namespace Quintor::Portix::Zurozu {
namespace {

using Menu::Scripts::DataAndAPI::DataController;
using Menu::Scripts::DataAndAPI::Simulation;
using Zemra::Zarar::LogCategory;
namespace DebugHelper = Zemra::Zarar::Helpers::Logging::DebugHelper;
namespace StringExtensions = Zemra::Zarar::Helpers::Extensions::StringExtensions;
using Portix = Zemra::Zarar::Components::Portix::Context;

struct FlowState {
    std::string CurrentSimulationId;
};

std::string& CurrentSimulationId() {
    return Global<FlowState>().CurrentSimulationId;
}

/// A record given as an object, or as a text that holds one.
Ref<Simulation> ReadRecord(const Json& parameter) {
    return Menu::Scripts::DataAndAPI::ReadSimulation(parameter.is_string() ? ParseJson(parameter.get<std::string>())
                                                                           : parameter);
}

const Json& FirstParameter(const CommunicationMessage& message) {
    if (message.parameters.empty()) {
        throw ArgumentException("The message " + message.type + " has no parameters.");
    }
    return message.parameters.front();
}

std::string Percent(float progress) {
    return std::to_string(static_cast<int>(std::nearbyint(static_cast<double>(progress) * 100)));
}

bool HasEngine() {
    return Zemra::Zarar::ViewModels::Engine::HasDefault();
}

} // namespace

void AutomaticFlow::Describe(TypeBuilder<AutomaticFlow>& type) {
    type.Member("StatusText", &AutomaticFlow::GetStatusText);
}

const std::string& AutomaticFlow::GetCurrentSimulationId() {
    return CurrentSimulationId();
}

std::string AutomaticFlow::GetStatusText() const {
    return _status;
}

void AutomaticFlow::ShowStatus(std::string text) {
    _status = std::move(text);
    if (const Ptr<Kelvo::UILabel> label = _statusText.Get()) {
        label->SetText(_status);
    }
}

void AutomaticFlow::OnCreate() {
    SimulationData::InitializeHardcodedSimulations();
    ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::Instance().ChangeLanguage(
        ::Portix::Menu::Scripts::DataAndAPI::LanguageManager::DefaultLanguageName);
    DataController::Instance().AccessTokenInitialized += {this, &AutomaticFlow::OnReceivedAccessToken};
    _downloadState = DownloadState::NotStarted;
    if (UserName.empty() && Password.empty()) {
        UserName = LauncherSettings::Current().UserName;
        Password = LauncherSettings::Current().Password;
    }
}

void AutomaticFlow::OnStart() {
    if (const Ptr<ZurozuAppMessageManager> bridge = ZurozuAppMessageManager::GetInstance()) {
        bridge->OnZurozuAppMessageReceived -= {this, &AutomaticFlow::OnZurozuAppMessageReceived};
        bridge->OnZurozuAppMessageReceived += {this, &AutomaticFlow::OnZurozuAppMessageReceived};
        _bridge = bridge;
    }
    DebugHelper::Log(LogCategory::Platform, "AutomaticLogin Start");
    _portixScene = GetComponent<Menu::Scripts::PortixScene>();
    if (const Ptr<Menu::Scripts::PortixScene> root = _portixScene.Get()) {
        root->SetProductionSession(true);
    }
    Zemra::Zarar::Helpers::KelvoHelper::SetIsKelvoAvailable(true);
    DebugHelper::Log(LogCategory::Platform, "Automated login to get access token for downloading assets");
    Menu::Scripts::DataAndAPI::APIHandler::Instance().IssueEmailLoginRequest(UserName, Password, true);
}

void AutomaticFlow::OnDestroy() {
    if (DataController::HasInstance()) {
        DataController::Instance().AccessTokenInitialized -= {this, &AutomaticFlow::OnReceivedAccessToken};
    }
    if (const Ptr<ZurozuAppMessageManager> bridge = _bridge.Get()) {
        bridge->OnZurozuAppMessageReceived -= {this, &AutomaticFlow::OnZurozuAppMessageReceived};
    }
    DisposeCurrentSimulationObject();
}

void AutomaticFlow::OnReceivedAccessToken() {
    DebugHelper::Log(LogCategory::Platform, "OnReceivedAccessToken");
    ZurozuAppMessageManager::SendMessageToFlutter(ToJson(CommunicationMessage{"Zarar.Loading.Ready", {}}));
}

void AutomaticFlow::OnZurozuAppMessageReceived(const CommunicationMessage& message) {
    if (message.type == "Zarar.Simulation.Start" || message.type == "Zarar.Simulation.Resume") {
        const std::string id = GetSimulationIdFromMessage(message);
        StartRoutine(DownloadAndLaunchSimulation(id, message.type == "Zarar.Simulation.Resume"));
    } else if (message.type == "Zarar.Simulation.CheckAutosave") {
        const bool hasAutosave = CheckAutosave(message);
        ZurozuAppMessageManager::SendMessageToFlutter(
            ToJson(CommunicationMessage{"Zarar.Simulation.HasAutosave", {Json(hasAutosave)}}));
    } else if (message.type != "Zarar.Simulation.Log") {
        DebugHelper::LogWarning(LogCategory::Platform, "Unsupported message from Zurozu app: " + message.type +
                                                           ". Full message: " + ToJson(message));
    }
}

std::string AutomaticFlow::GetSimulationIdFromMessage(const CommunicationMessage& message) {
    const Json& parameter = FirstParameter(message);
    try {
        const Ref<Simulation> record = ReadRecord(parameter);
        DataController::Instance().AddSimulation(record);
        return record->id;
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                std::string("Could not parse simulation JSON. Trying to load simulation ID directly as "
                                            "backup. Error: ") +
                                    failure.what() + "\n\nData/JSON provided: " + ToJson(message));
    }
    if (!parameter.is_string()) {
        throw ArgumentException("The simulation of " + message.type + " is neither a record nor an id.");
    }
    return parameter.get<std::string>();
}

bool AutomaticFlow::CheckAutosave(const CommunicationMessage& message) {
    try {
        const Ref<Simulation> record = ReadRecord(FirstParameter(message));
        // The same code as the start uses, checked, so that the host's name cannot point elsewhere.
        const std::string code = Portix::CheckedSimulationCode(record->engine_xml);
        return File::Exists(Kelvo::Application::GetPersistentDataPath() + "/" + code + "/autosave.xml");
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::Platform,
                              std::string("Checking Autosave Error! Could not parse simulation JSON. Error: ") +
                                  failure.what() + "\n\nData/JSON provided: " + ToJson(message),
                              failure);
        throw;
    }
}

Routine AutomaticFlow::DownloadAndLaunchSimulation(std::string simulationId, bool isResume) {
    DebugHelper::Log(LogCategory::Platform, "Downloading and launching simulation: " + simulationId);
    if (simulationId != CurrentSimulationId() && _currentSimulationObject.Get()) {
        const Weak<Menu::Scripts::SimulationObject> previous = _currentSimulationObject;
        if (_downloadState == DownloadState::Downloading) {
            auto folderDeleted = std::make_shared<bool>(false);
            previous.Get()->OnSimulationDirectoryDeleted->Listeners +=
                {this, [folderDeleted] { *folderDeleted = true; }};
            previous.Get()->CancelDownload();
            // A download that fails meanwhile ends the wait too: nothing else would. A cancelled update deletes no
            // folder: it leaves the simulation on the device as it was, and only its own staged folder goes.
            while (!((_downloadState == DownloadState::Completed || _downloadState == DownloadState::Cancelled) &&
                     (*folderDeleted || previous.Get()->HasCompleteDownload())) &&
                   _downloadState != DownloadState::NotStarted && previous.Get()) {
                co_yield NextFrame;
            }
        } else if (_downloadState == DownloadState::CheckingAssets) {
            // A check has no cancellation of its own; its answer is ignored once another simulation is current.
            _assetCheckingResult.IsCheckingAsset = false;
        }
        // Only a started simulation that has no engine yet is waited for.
        while (_downloadState == DownloadState::Completed && !HasEngine() && previous.Get() &&
               Kelvo::SceneManager::CanLoadScene(SimulationScene)) {
            co_yield NextFrame;
        }
        DisposeCurrentSimulationObject();
    }
    _downloadState = DownloadState::NotStarted;
    CurrentSimulationId() = simulationId;

    const std::vector<Ref<Simulation>>& all = DataController::Instance().AllSimulationsArr;
    const auto found = std::ranges::find_if(all, [&](const Ref<Simulation>& s) { return s->id == simulationId; });
    if (found == all.end()) {
        DebugHelper::Log(
            LogCategory::Platform,
            Format("Simulation with ID {0} was not found. Check that it exists for Zurozu.", simulationId));
        co_return;
    }
    _currentSimulation = *found;

    if (const Ptr<Menu::Scripts::PortixScene> root = _portixScene.Get()) {
        root->TurnOn();
    }
    co_yield WaitForEndOfFrame{};

    Menu::Scripts::SimulationObject& object = DataController::Instance().GetSimulationObject(_currentSimulation->name);
    // Rows that share a name share one object, which must download the record that was asked for.
    object.InitSimObject(_currentSimulation);
    if (_currentSimulationObject.Get() != &object) {
        DisposeCurrentSimulationObject();
    }
    _currentSimulationObject = &object;
    SubscribeTo(object);

    _isLoadAutosave = isResume;
    _downloadState = DownloadState::CheckingAssets;
    CheckAssets();
    if (!CurrentSimulationId().empty()) {
        CleanupScene();
    }
}

void AutomaticFlow::SubscribeTo(Menu::Scripts::SimulationObject& simulationObject) {
    // A second launch of the same simulation must not hear each event twice.
    simulationObject.OnDownloadProgress->Listeners -= {this, &AutomaticFlow::OnDownloadProgress};
    simulationObject.OnDownloadCompleted->Listeners -= {this, &AutomaticFlow::OnDownloadCompleted};
    simulationObject.OnDownloadError->Listeners -= {this, &AutomaticFlow::OnDownloadError};
    simulationObject.OnDownloadCancelled->Listeners -= {this, &AutomaticFlow::OnDownloadCancelled};
    simulationObject.DownloadStarted -= {this, &AutomaticFlow::OnDownloadStarted};
    simulationObject.OnDownloadProgress->Listeners += {this, &AutomaticFlow::OnDownloadProgress};
    simulationObject.OnDownloadCompleted->Listeners += {this, &AutomaticFlow::OnDownloadCompleted};
    simulationObject.OnDownloadError->Listeners += {this, &AutomaticFlow::OnDownloadError};
    simulationObject.OnDownloadCancelled->Listeners += {this, &AutomaticFlow::OnDownloadCancelled};
    simulationObject.DownloadStarted += {this, &AutomaticFlow::OnDownloadStarted};
}

void AutomaticFlow::DisposeCurrentSimulationObject() {
    const Ptr<Menu::Scripts::SimulationObject> object = _currentSimulationObject.Get();
    if (!object) {
        return;
    }
    object->OnDownloadProgress->Listeners.Clear();
    object->OnDownloadCompleted->Listeners.Clear();
    object->OnDownloadError->Listeners.Clear();
    object->OnDownloadCancelled->Listeners.Clear();
    object->OnSimulationDirectoryDeleted->Listeners.Clear();
    object->DownloadStarted -= {this, &AutomaticFlow::OnDownloadStarted};
    _currentSimulationObject = nullptr;
}

void AutomaticFlow::CleanupScene() {
    const Ptr<Zemra::Zarar::Interfaces::IEngineHost> host = Zemra::Zarar::Interfaces::IEngineHost::GetDefault();
    if (!host) {
        return;
    }
    std::vector<Ptr<Kelvo::GameObject>> kept = {&GetGameObject()};
    for (const Ptr<Kelvo::Transform> child : GetGameObject().GetComponentsInChildren<Kelvo::Transform>(true)) {
        kept.push_back(&child->GetGameObject());
    }
    Zemra::Zarar::GameEngineReloader::AddToDoNotDestroyList(kept);
    host->ReloadEngine();
}

void AutomaticFlow::CheckAssets() {
    StartRoutine(CheckNewAssets());
}

Routine AutomaticFlow::CheckNewAssets() {
    if (!Kelvo::Application::IsInternetReachable()) {
        DebugHelper::Log(LogCategory::Platform, "No internet connection. Cannot download assets for simulation.");
        ShowStatus("No Internet. Please go back and try again.");
        co_return;
    }
    DebugHelper::Log(LogCategory::Platform, "Checking for new assets");
    ShowStatus("Scanning for updates...");
    _assetCheckingResult.IsCheckingAsset = true;
    _assetCheckingResult.IsDoneChecking = false;
    while (Menu::Scripts::DataAndAPI::APIHandler::Instance().IsIssuingGetSimulationDetailRequest) {
        co_yield NextFrame;
    }
    const Ref<Simulation> simulation = _currentSimulation;
    const Ptr<Menu::Scripts::SimulationObject> object = _currentSimulationObject.Get();
    if (!_assetCheckingResult.IsCheckingAsset || !simulation || !object) {
        co_return;
    }
    const std::string settingsXmlUrl = simulation->settings_xml;
    DebugHelper::Log(LogCategory::Platform, "settingsXmlUrl : " + settingsXmlUrl);
    if (settingsXmlUrl.empty()) {
        DebugHelper::Log(LogCategory::Platform,
                         "Settings XML is empty. This means version missmatch. The API returns empty settings xml");
        ShowStatus("Simulation settings not found.\n Try another simulation.");
        co_return;
    }
    if (!StringExtensions::IsHTTP(settingsXmlUrl)) {
        _assetCheckingResult.IsCheckingAsset = false;
        ShowStatus("Simulation settings url invalid.\n Try another simulation.");
        co_return;
    }
    // Rows that share a name share one object, so an answer for an earlier launch may come from it too.
    const int check = ++_checkCount;
    try {
        object->CheckNewAssets(
            settingsXmlUrl, std::nullopt, DataController::Instance().AccessToken.access_token,
            [weak = Weak<AutomaticFlow>(this), checked = Weak<Menu::Scripts::SimulationObject>(object), check](
                bool isNew, bool isUpdate, const std::string& code) {
                const Ptr<AutomaticFlow> self = weak.Get();
                if (self && checked.Get() && self->_currentSimulationObject.Get() == checked.Get() &&
                    self->_checkCount == check) {
                    self->OnNewAssetsChecked(isNew, isUpdate, code);
                }
            });
    } catch (const std::exception& failure) {
        DebugHelper::LogError(LogCategory::Platform, std::string("Could not download Settings XML: ") + failure.what(),
                              failure);
        _assetCheckingResult.IsCheckingAsset = false;
        ShowStatus("Simulation settings content invalid.\n Try another simulation.");
    }
}

void AutomaticFlow::OnNewAssetsChecked(bool newAssetsAvailable, bool isUpdate, const std::string&) {
    _assetCheckingResult.IsNewAssetsAvailable = newAssetsAvailable;
    if (newAssetsAvailable) {
        DebugHelper::Log(LogCategory::Platform, isUpdate ? "Update sim" : "Download sim");
        DownloadCurrentSimulation();
    } else {
        DebugHelper::Log(LogCategory::Platform, "Start sim");
        StartCurrentSimulation();
    }
    _assetCheckingResult.IsDoneChecking = true;
    _assetCheckingResult.IsCheckingAsset = false;
}

void AutomaticFlow::DownloadCurrentSimulation() {
    ShowStatus("Downloading updates...");
    const Ptr<Menu::Scripts::SimulationObject> object = _currentSimulationObject.Get();
    if (!object || !_currentSimulation) {
        return;
    }
    object->StartDownload(_currentSimulation->settings_xml, std::nullopt,
                          DataController::Instance().AccessToken.access_token);
}

void AutomaticFlow::OnDownloadStarted(const std::string&) {
    DebugHelper::Log(LogCategory::Platform, "OnDownloadStarted");
    _downloadState = DownloadState::Downloading;
}

void AutomaticFlow::OnDownloadProgress(const std::string&, float progress) {
    ShowStatus("Downloading updates: " + Percent(progress) + "%");
    _downloadState = DownloadState::Downloading;
}

void AutomaticFlow::OnDownloadCompleted(const std::string&) {
    DebugHelper::Log(LogCategory::Platform, "OnDownloadCompleted");
    ShowStatus("Download completed.");
    _downloadState = DownloadState::Completed;
    StartRoutine(CheckAgainAfterDownload());
}

Routine AutomaticFlow::CheckAgainAfterDownload() {
    // The store lets the downloaded simulation's object go in this same notification; the next check runs on the
    // one it hands out afterwards.
    co_yield NextFrame;
    if (!_currentSimulation) {
        co_return;
    }
    DisposeCurrentSimulationObject();
    Menu::Scripts::SimulationObject& object = DataController::Instance().GetSimulationObject(_currentSimulation->name);
    object.InitSimObject(_currentSimulation);
    _currentSimulationObject = &object;
    SubscribeTo(object);
    CheckAssets();
}

void AutomaticFlow::OnDownloadError(const std::string& engineXmlName, const std::string&) {
    DebugHelper::Log(LogCategory::Platform, "OnDownloadError");
    ShowStatus("Download error:\n" + engineXmlName);
    _downloadState = DownloadState::NotStarted;
}

void AutomaticFlow::OnDownloadCancelled(const std::string&) {
    DebugHelper::Log(LogCategory::Platform, "OnDownloadCancelled");
    _downloadState = DownloadState::Cancelled;
}

void AutomaticFlow::StartCurrentSimulation() {
    _downloadState = DownloadState::Completed;
    ShowStatus("Starting Simulation");
    const Ptr<Menu::Scripts::SimulationObject> object = _currentSimulationObject.Get();
    if (!object) {
        return;
    }
    UpdateSettingsCameraMode(*object);
    Zemra::Zarar::Components::BootstrapData::Create(StringExtensions::EnsureEndsWith(object->EngineXmlName, ".xml"),
                                                    _isLoadAutosave);
    if (Kelvo::SceneManager::CanLoadScene(SimulationScene)) {
        Kelvo::SceneManager::LoadSceneAsync(SimulationScene, Kelvo::LoadSceneMode::Single);
    } else {
        DebugHelper::LogError(LogCategory::Platform, std::string("There is no scene ") + SimulationScene + ".");
    }
    if (const Ptr<Menu::Scripts::PortixScene> root = _portixScene.Get()) {
        root->TurnOff();
    }
}

void AutomaticFlow::UpdateSettingsCameraMode(const Menu::Scripts::SimulationObject& simulationObject) {
    DebugHelper::Log(LogCategory::Platform, "UpdateSettingsCameraMode");
    Menu::Scripts::SimulationObject::UseStandardCamera(
        simulationObject.SimulationData ? simulationObject.SimulationData->engine_xml : simulationObject.EngineXmlName);
}

} // namespace Quintor::Portix::Zurozu
