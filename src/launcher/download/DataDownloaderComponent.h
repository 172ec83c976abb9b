#pragma once

#include "launcher/download/QuintorPlayerEvents.h"
#include "platform/scene/Component.h"

namespace Zemra::Zarar::Settings {
class ServerModel;
}

namespace Zemra::Zarar::Components::Portix {

class DataDownloader;

/// Builds, once, the whole graph of download objects of one simulation, prepares the web back end with the
/// simulation's settings address and the learner's authorization, and forwards the data downloader's
/// notifications to the launcher's events.
class DataDownloaderComponent : public Kelvo::Component {
    OBJECT(DataDownloaderComponent, Kelvo::Component)

public:
    using CheckCallback = std::function<void(bool isNewContentNeeded, bool isUpdate, const std::string& code)>;

    /// The server model of the settings document's API, shared by every component; built on first use.
    static Settings::ServerModel& GetServerModel(const std::string& settingsXmlPath, const std::string& accessToken);
    static void PrepareLoadControllerAndServer(Kelvo::Component& host, const std::string& settingsXmlPath,
                                               const std::string& accessToken);

    void CheckNewVersionAvailable(const std::string& engineXmlName, const std::string& settingsXmlPath,
                                  std::optional<int> lastAttemptId, const std::string& authorization,
                                  CheckCallback onCompleted);
    void StartDownload(const std::string& engineXmlName, const std::string& settingsXmlPath,
                       std::optional<int> lastAttemptId, const std::string& authorization);
    void CancelDownload();
    /// Re-applies this object's own settings address and the given authorization before it checks.
    void CheckResumeVersionAvailable(const std::string& engineXmlName, int resumeSavePointId,
                                     const std::string& authorization, std::function<void()> onCompleted);
    void PrepareDataDownloaders();
    void Initialize();

    bool IsInitialized() const { return _isInitialized; }
    Ptr<DataDownloader> GetDataDownloader() const { return _dataDownloader; }

    Ref<QuintorPlayerEvents::ProgressEvent> ProgressUpdated;
    Ref<QuintorPlayerEvents::ErrorEvent> ErrorThrown;
    Ref<QuintorPlayerEvents::DownloadCompletedEvent> DownloadCompleted;
    Ref<QuintorPlayerEvents::DownloadCancelledEvent> DownloadCancelled;
    Ref<QuintorPlayerEvents::SimpleEvent> SimulationDirectoryDeleted;

private:
    void Prepare(const std::string& settingsXmlPath, const std::string& authorization);

    Ref<DataDownloader> _dataDownloader;
    std::string _settingsXmlPath;
    bool _isInitialized = false;
};

} // namespace Zemra::Zarar::Components::Portix
