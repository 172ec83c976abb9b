#pragma once

#include "launcher/download/QuintorPlayerEvents.h"
#include "platform/scene/Component.h"

#include <filesystem>

namespace Zemra::Zarar::Components::Portix {

class DataDownloaderComponent;

/// What the launcher can do with one simulation's content: check whether new content is needed, download it,
/// cancel the download, start the simulation and check before resuming. Everything is forwarded to the
/// `DataDownloaderComponent` on the same object.
class QuintorPlayerComponentBase : public Kelvo::Component {
    OBJECT(QuintorPlayerComponentBase, Kelvo::Component)

public:
    using CheckCallback = std::function<void(bool isNewContentNeeded, bool isUpdate, const std::string& code)>;

    DataDownloaderComponent& GetDataDownloader();

    virtual void CheckNewAssets(const std::string& settingsXmlPath, std::optional<int> lastAttemptId,
                                const std::string& authentication, CheckCallback onCompleted);
    virtual void StartDownload(const std::string& settingsXmlPath, std::optional<int> lastAttemptId,
                               const std::string& authentication);
    virtual void CancelDownload();
    /// Turns the menu off and hands the engine document over; loading the simulation scene is the caller's. On a
    /// desktop the simulation plays with the standard camera.
    virtual void Play();
    virtual void PlayFromSaveGame(int savePointId, const std::string& authentication,
                                  std::function<void()> onCheckingResumeVersionCompleted);
    /// As `Play`, but the simulation goes on from the autosave in its folder.
    void PlayFromAutosave();
    /// Whether the simulation's folder holds an autosave on this device.
    bool HasAutosave() const;
    /// Whether a complete download of the simulation lies on this device, which an update that did not come whole
    /// leaves as it was.
    bool HasCompleteDownload() const;

    /// Gives the object fresh events without listeners.
    void ResetEvents();

    /// Rewrites the downloaded simulation's settings for the standard camera, unless they ask for it already. The
    /// download prepares them for a headset, which a desktop or a host application does not have.
    static void UseStandardCamera(const std::string& engineXmlName);

    Ref<QuintorPlayerEvents::ProgressEvent> OnDownloadProgress = Make<QuintorPlayerEvents::ProgressEvent>();
    Ref<QuintorPlayerEvents::ErrorEvent> OnDownloadError = Make<QuintorPlayerEvents::ErrorEvent>();
    Ref<QuintorPlayerEvents::DownloadCompletedEvent> OnDownloadCompleted =
        Make<QuintorPlayerEvents::DownloadCompletedEvent>();
    Ref<QuintorPlayerEvents::DownloadCancelledEvent> OnDownloadCancelled =
        Make<QuintorPlayerEvents::DownloadCancelledEvent>();
    Ref<QuintorPlayerEvents::SimpleEvent> OnSimulationDirectoryDeleted = Make<QuintorPlayerEvents::SimpleEvent>();
    /// As the catalogue gives it, with or without ".xml".
    std::string EngineXmlName;

private:
    void HandOver(bool isResume);
    /// On a desktop, the settings as the standard camera needs them, each time the download or its check has written
    /// them for a headset: the lab plays from its folder, as one given on the command line, also where it was never
    /// started from the menu.
    void KeepTheStandardCamera();
    void OnDownloadEnded(const std::string& engineXmlName);
    std::filesystem::path FindLinkOutOfTheDataFolder() const;
    Routine RefuseDownloadThrough(std::filesystem::path link);
    Routine AnswerCheckThroughALink(CheckCallback onCompleted);
    bool HasFileInFolder(std::string_view name) const;
    Weak<DataDownloaderComponent> _dataDownloader;
    std::string _settingsXmlPath;
    std::string _authentication;
};

} // namespace Zemra::Zarar::Components::Portix
