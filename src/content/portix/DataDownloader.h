#pragma once

#include "content/portix/Context.h"
#include "content/portix/VersionChecker.h"
#include "kit/async/Cancellation.h"
#include "kit/async/Task.h"

namespace Kit {
class XmlDocument;
}

namespace Zemra::Zarar::Interfaces {
class IAssetBundleManifestHelper;
class ICoroutineManager;
} // namespace Zemra::Zarar::Interfaces

namespace Zemra::Zarar::Core::DataLoading {
class IAssetBundleManifestDownloaderChain;
class IAssetBundleSystem;
} // namespace Zemra::Zarar::Core::DataLoading

namespace Zemra::Zarar::Core::DataLoading::Web {
class IWebProgressAggregate;
}

namespace Zemra::Zarar::Settings {
class SetupModel;
}

namespace Zemra::Zarar::Components::Portix {

namespace Interfaces {
class IAssetDownloader;
class IEnvironmentMediator;
class IObbDownloader;
} // namespace Interfaces

/// Decides whether a simulation's content on the device is current and brings it up to date: fetches the server's
/// settings, compares them with those of the last complete download, and fetches the content archive, the asset
/// archive or the hashed bundles with byte-weighted progress. A first download that fails or is cancelled leaves no
/// folder, so the next check treats the simulation as never downloaded. An update, and the check that finds one, come
/// into a staged folder beside a simulation downloaded before, which plays as it was until the new content is whole
/// and then takes it in; a failed or cancelled update leaves it as it was.
class DataDownloader : public Object {
    PLAIN_OBJECT(DataDownloader, Object)

public:
    using SetupModel = Settings::SetupModel;
    using CheckCallback = std::function<void(bool isNewContentNeeded, bool isUpdate, const std::string& code)>;

    /// What the log says of a download that the learner cancelled, before the engine document's name.
    static constexpr const char* CancelledDownloadLog = "The download was cancelled: ";

    struct CheckResult {
        VersionStatus Status;
        Ref<SetupModel> Downloaded;
        /// A copy taken before anything was rewritten: the baseline of the next check.
        Ref<SetupModel> AsDownloaded;
    };

    void Init(std::string baseDestinationFolder, Ptr<Zarar::Interfaces::ICoroutineManager> coroutineManager,
              Ptr<Interfaces::IEnvironmentMediator> environment,
              Ptr<Zarar::Interfaces::IAssetBundleManifestHelper> manifestHelper,
              Ptr<Core::DataLoading::IAssetBundleManifestDownloaderChain> manifestChain,
              Ptr<Interfaces::IAssetDownloader> assetDownloader, Ptr<Interfaces::IObbDownloader> obbDownloader,
              Ptr<Core::DataLoading::IAssetBundleSystem> bundleSystem = nullptr,
              Ptr<IVersionChecker> versionChecker = nullptr);

    float GetProgress() const { return _progress; }
    void SetProgress(float value);

    /// The launcher's check. A failure is logged, raises `ErrorThrown` and fails the task; the callback is then
    /// not called.
    Task<> CheckNewVersionAvailable(std::string engineXmlName, std::optional<int> lastAttemptId,
                                    CheckCallback onCompleted);
    Task<CheckResult> CheckNewVersionAvailable(std::string engineXmlName, std::optional<int> lastAttemptId);
    /// The check before a resume from a save point, whose settings name the version of the content that its save was
    /// made with: that version comes onto the device where another one lies there. Where the server no longer has
    /// it, the device keeps what it holds and the callback is still called, for the player to tell the learner.
    Task<> CheckResumeVersionAvailable(std::string engineXmlName, int savePointId, std::function<void()> onCompleted);
    Task<> StartDownload(std::string engineXmlName, std::optional<int> lastAttemptId);
    void CancelDownload();

    const std::string& GetEngineXmlName() const { return _engineXmlName; }
    bool IsHashedStorage() const { return _isHashedStorage; }

    std::function<void(const std::string& simulation, float fraction)> ProgressUpdated;
    /// Raised once for a failed check or download, with the error's message; never for a cancellation.
    std::function<void(const std::string& simulation, const std::string& message)> ErrorThrown;
    std::function<void(const std::string& engineXmlName)> DownloadCompleted;
    std::function<void(const std::string& engineXmlName)> DownloadCancelled;
    std::function<void(const std::string& folder)> HashedStorageAssetsManifestFolderPathRetrieved;
    std::function<void()> SimulationDirectoryDeleted;

private:
    /// The check, which writes the server's settings to `target`'s folder: the simulation's own, or a staged one. With
    /// a save point, the settings are those of the version of the content that the save point was made with.
    Task<CheckResult> Check(Context context, Context target, std::optional<int> lastAttemptId,
                            std::optional<int> savePointId = {});
    /// Brings the content that the server's settings name onto the device. A failure is logged and raised on
    /// `ErrorThrown` only where `isReported`.
    Task<> Fetch(std::string engineXmlName, std::optional<int> lastAttemptId, std::optional<int> savePointId,
                 bool isReported);
    /// A staged folder for a simulation downloaded completely before; none for one that is not.
    /// A folder of its own beside the lab for what this try brings: for a check only where the lab lies whole on the
    /// device, for a download always.
    std::optional<Context> BeginStaging(const Context& context, bool isDownload = false);
    void EndStaging(const std::optional<Context>& staged);
    void DeleteStagingRoot(const Context& context);
    Task<> Prepare(Context context, Ref<SetupModel> settings);
    Task<> InitManifest(Context context, Ref<SetupModel> settings);
    Task<> Download(Context context, Ref<SetupModel> settings, VersionStatus status, CancellationToken token);
    Task<> AccountForDownloadSize(Ref<Core::DataLoading::Web::IWebProgressAggregate> progress, Ref<SetupModel> settings,
                                  VersionStatus status);
    void OnDownloadComplete(const Context& context, const Context& target, SetupModel& settings,
                            const SetupModel& downloaded);
    void DeleteSimulationDirectory(const Context& context);
    void RaiseError(const std::string& simulation, const std::exception_ptr& failure);
    /// Whether a complete download of the simulation lies on the device; never for a name that names no folder.
    bool HasCompleteDownload(const std::string& engineXmlName);

    std::string _baseDestinationFolder;
    Ref<Zarar::Interfaces::ICoroutineManager> _coroutineManager;
    Ref<Interfaces::IEnvironmentMediator> _environment;
    Ref<Zarar::Interfaces::IAssetBundleManifestHelper> _manifestHelper;
    Ref<Core::DataLoading::IAssetBundleManifestDownloaderChain> _manifestChain;
    Ref<Interfaces::IAssetDownloader> _assetDownloader;
    Ref<Interfaces::IObbDownloader> _obbDownloader;
    Ref<Core::DataLoading::IAssetBundleSystem> _bundleSystem;
    Ref<IVersionChecker> _versionChecker;
    Ref<CancellationTokenSource> _cancellationSource;
    Ref<Core::DataLoading::Web::IWebProgressAggregate> _progressAggregate;
    bool _isHashedStorage = false;
    std::string _engineXmlName;
    float _progress = 0;
};

} // namespace Zemra::Zarar::Components::Portix
