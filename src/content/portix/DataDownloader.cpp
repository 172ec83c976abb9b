#include "content/portix/DataDownloader.h"

#include "content/assets/IAssetBundleManifestHelper.h"
#include "content/portix/AssetDownloader.h"
#include "content/portix/EnvironmentMediator.h"
#include "content/portix/ObbDownloader.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "foundation/text/StringExtensions.h"
#include "kit/Global.h"
#include "kit/Guid.h"
#include "kit/object/DeepCopy.h"
#include "kit/xml/XmlDocument.h"
#include "model/EngineModel.h"
#include "net/bundles/AssetBundleManifestDownloaderChain.h"
#include "net/bundles/AssetBundleSystem.h"
#include "net/pipeline/WebProgress.h"
#include "settings/SetupModel.h"

#include <map>

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;
namespace DebugHelper = Helpers::Logging::DebugHelper;
using Core::DataLoading::BundlingStrategy;

bool IsCancellation(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string MessageOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "Unknown error";
    }
}

/// The settings that a downloaded simulation plays with from its folder, as they stand before a check writes the
/// server's in their place; none where there are none to read.
std::optional<std::string> ReadPlayableSettings(const std::string& engineXmlName, const std::string& base) {
    try {
        const Context context(engineXmlName, base);
        const HeldFolder data = context.OpenDataFolder();
        const std::string path = context.InDataFolder(context.LocalSettingsPath);
        return data.HasFile(path) ? std::optional(data.ReadAllText(path)) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// The version of the content that the learner's autosave on the device was made with; empty where there is none,
/// or where it names none.
std::string ReadAutosaveContentVersion(const std::string& engineXmlName, const std::string& base) {
    try {
        const Context context(engineXmlName, base);
        const HeldFolder data = context.OpenDataFolder();
        const std::string path = context.InDataFolder(context.BaseSimulationFolder + "autosave.xml");
        if (!data.HasFile(path)) {
            return {};
        }
        const XmlDocument save = XmlDocument::Parse(data.ReadAllText(path));
        const std::string* version = save.GetRoot().FindAttribute(Model::EngineModel::ContentVersionAttribute);
        return version ? *version : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

/// A check that got the server's settings and then failed leaves them in the folder, where they send the simulation
/// to the server for everything: the copy on the device plays with the settings it played with before.
void PutBackPlayableSettings(const std::string& engineXmlName, const std::string& base,
                             const std::optional<std::string>& playable) {
    if (!playable) {
        return;
    }
    const Context context(engineXmlName, base);
    context.OpenDataFolder().Write(context.InDataFolder(context.LocalSettingsPath), *playable);
}

/// The tries under way in this process for each lab, whichever downloader runs them: the launcher hands out a new
/// downloader for a lab each time it fetches its catalogue anew, and the tries of the one before go on to their end.
struct TriesUnderWay {
    /// Checks and downloads with a staged folder of their own, by the folder that holds those.
    std::map<std::string, int> Staged;
    /// Downloads, by the lab's folder.
    std::map<std::string, int> Downloads;
};

void Count(std::map<std::string, int>& tries, const std::string& folder, int change) {
    if ((tries[folder] += change) <= 0) {
        tries.erase(folder);
    }
}

bool IsAnyUnderWay(const std::map<std::string, int>& tries, const std::string& folder) {
    return tries.contains(folder);
}

} // namespace

void DataDownloader::Init(std::string baseDestinationFolder, Ptr<Zarar::Interfaces::ICoroutineManager> coroutineManager,
                          Ptr<Interfaces::IEnvironmentMediator> environment,
                          Ptr<Zarar::Interfaces::IAssetBundleManifestHelper> manifestHelper,
                          Ptr<Core::DataLoading::IAssetBundleManifestDownloaderChain> manifestChain,
                          Ptr<Interfaces::IAssetDownloader> assetDownloader,
                          Ptr<Interfaces::IObbDownloader> obbDownloader,
                          Ptr<Core::DataLoading::IAssetBundleSystem> bundleSystem,
                          Ptr<IVersionChecker> versionChecker) {
    if (baseDestinationFolder.empty()) {
        throw ArgumentNullException("baseDestinationFolder");
    }
    _baseDestinationFolder = std::move(baseDestinationFolder);
    _coroutineManager = Require(coroutineManager, "coroutineManager");
    _environment = Require(environment, "environment");
    _manifestHelper = Require(manifestHelper, "manifestHelper");
    _manifestChain = Require(manifestChain, "manifestDownloaderChain");
    _assetDownloader = Require(assetDownloader, "assetDownloader");
    _obbDownloader = Require(obbDownloader, "obbDownloader");
    _bundleSystem = bundleSystem
                        ? Ref<Core::DataLoading::IAssetBundleSystem>(bundleSystem)
                        : Ref<Core::DataLoading::IAssetBundleSystem>(Make<Core::DataLoading::AssetBundleSystemKelvo>());
    _versionChecker =
        versionChecker ? Ref<IVersionChecker>(versionChecker) : Ref<IVersionChecker>(Make<VersionChecker>());
}

void DataDownloader::SetProgress(float value) {
    _progress = value;
    if (ProgressUpdated) {
        ProgressUpdated(_engineXmlName, value);
    }
}

void DataDownloader::RaiseError(const std::string& simulation, const std::exception_ptr& failure) {
    if (ErrorThrown && !IsCancellation(failure)) {
        ErrorThrown(simulation, MessageOf(failure));
    }
}

Task<DataDownloader::CheckResult> DataDownloader::CheckNewVersionAvailable(std::string engineXmlName,
                                                                           std::optional<int> lastAttemptId) {
    const Ref<DataDownloader> self = this;
    const Context context(engineXmlName, _baseDestinationFolder);
    const std::optional<Context> staged = BeginStaging(context);
    std::exception_ptr failure;
    CheckResult result;
    try {
        result = co_await self->Check(context, staged.value_or(context), lastAttemptId);
    } catch (...) {
        failure = std::current_exception();
    }
    self->EndStaging(staged);
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return result;
}

Task<DataDownloader::CheckResult> DataDownloader::Check(Context context, Context target,
                                                        std::optional<int> lastAttemptId,
                                                        std::optional<int> savePointId) {
    const Ref<DataDownloader> self = this;
    _engineXmlName = context.EngineXmlName;
    const Ref<SetupModel> saved = _environment->LoadOldSettingsXml(context);
    const Ref<SetupModel> downloaded =
        co_await self->_environment->DownloadSettingsXml(target, lastAttemptId, savePointId);
    const Ref<SetupModel> asDownloaded = CastOrThrow<SetupModel>(*DeepCopy(*downloaded));
    co_await self->Prepare(context, downloaded);
    const bool anyUncached = self->_assetDownloader->AreAnyUrlsUncached();
    const VersionStatus status = self->_versionChecker->Check(anyUncached, self->_isHashedStorage, saved, downloaded);
    if (!status.DownloadNewContent && !status.DownloadNewAsset) {
        self->_environment->LocalizeSettingsXml(context, self->_isHashedStorage, *downloaded);
        self->_environment->UpdateSaveGameToken(*downloaded);
    }
    co_return CheckResult{status, downloaded, asDownloaded};
}

std::optional<Context> DataDownloader::BeginStaging(const Context& context, bool isDownload) {
    if (!isDownload && !HasCompleteDownload(context.EngineXmlName)) {
        return std::nullopt;
    }
    // What a try that no longer runs left there, as one ended by a kill, is nobody's.
    std::map<std::string, int>& staged = Global<TriesUnderWay>().Staged;
    if (!IsAnyUnderWay(staged, context.StagingRoot())) {
        DeleteStagingRoot(context);
    }
    Count(staged, context.StagingRoot(), +1);
    return context.StagedIn(Guid::NewGuid().ToString("N"));
}

void DataDownloader::DeleteStagingRoot(const Context& context) {
    Context root = context;
    root.BaseSimulationFolder = context.StagingRoot();
    _environment->DeleteSimulationDirectory(root);
}

void DataDownloader::EndStaging(const std::optional<Context>& staged) {
    if (!staged) {
        return;
    }
    std::map<std::string, int>& tries = Global<TriesUnderWay>().Staged;
    Count(tries, staged->StagingRoot(), -1);
    try {
        _environment->DeleteSimulationDirectory(*staged);
        if (!IsAnyUnderWay(tries, staged->StagingRoot())) {
            DeleteStagingRoot(*staged);
        }
    } catch (const std::exception& failure) {
        DebugHelper::LogWarning(LogCategory::General, Format("The staged folder {0} could not be deleted: {1}",
                                                             staged->BaseSimulationFolder, failure.what()));
    }
}

Task<> DataDownloader::CheckNewVersionAvailable(std::string engineXmlName, std::optional<int> lastAttemptId,
                                                CheckCallback onCompleted) {
    const Ref<DataDownloader> self = this;
    std::exception_ptr failure;
    CheckResult result;
    try {
        result = co_await CheckNewVersionAvailable(engineXmlName, lastAttemptId);
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the server, a simulation that was downloaded completely before plays as it is on the device, which
    // the check left as it was.
    if (failure && !IsCancellation(failure) && self->HasCompleteDownload(engineXmlName)) {
        DebugHelper::LogWarning(LogCategory::General,
                                Format("Could not check {0} for new content, so the copy on this device is played: {1}",
                                       engineXmlName, MessageOf(failure)));
        failure = nullptr;
        result.Status = {};
    }
    if (failure) {
        DebugHelper::LogError(LogCategory::General,
                              "DataDownloader encountered an error while checking for a new version", failure);
        self->RaiseError(engineXmlName, failure);
        std::rethrow_exception(failure);
    }
    if (onCompleted) {
        onCompleted(result.Status.DownloadNewContent || result.Status.DownloadNewAsset, result.Status.IsUpdate,
                    Context::CheckedSimulationCode(engineXmlName));
    }
}

bool DataDownloader::HasCompleteDownload(const std::string& engineXmlName) {
    try {
        return _environment->LoadOldSettingsXml(Context(engineXmlName, _baseDestinationFolder)) != nullptr;
    } catch (const ArgumentException&) {
        return false;
    }
}

Task<> DataDownloader::Prepare(Context context, Ref<SetupModel> settings) {
    const Ref<DataDownloader> self = this;
    const Task<> manifest = InitManifest(context, settings);
    const Task<std::shared_ptr<XmlDocument>> engineDocument = _environment->LoadEngineXml(context, settings);
    co_await WhenAll(std::vector<Task<>>{manifest});
    const std::shared_ptr<XmlDocument> document = co_await engineDocument;
    co_await self->_assetDownloader->Init(document, settings);
}

Task<> DataDownloader::InitManifest(Context context, Ref<SetupModel> settings) {
    const Ref<DataDownloader> self = this;
    const Core::DataLoading::DownloadedManifest manifest = co_await _manifestChain->DownloadManifest(*settings);
    self->_isHashedStorage = manifest.Strategy == BundlingStrategy::HashedStorage;
    if (self->_isHashedStorage && self->HashedStorageAssetsManifestFolderPathRetrieved) {
        self->HashedStorageAssetsManifestFolderPathRetrieved(context.BaseSimulationFolder);
    }
    std::string basePath =
        StringExtensions::EnsureEndsWith(StringExtensions::EnsureEndsWith(settings->AssetUrlPrefix, "/"), "Android");
    if (manifest.Strategy == BundlingStrategy::Original) {
        basePath = StringExtensions::EnsureEndsWith(StringExtensions::EnsureEndsWith(basePath, "/"), "AssetBundles");
    }
    DebugHelper::Log(LogCategory::Platform,
                     Format("Initializing manifest with [{0}] strategy.", ToText(manifest.Strategy)));
    self->_manifestHelper->InitManifest(basePath, manifest.Text, manifest.Strategy);
}

Task<> DataDownloader::StartDownload(std::string engineXmlName, std::optional<int> lastAttemptId) {
    return Fetch(std::move(engineXmlName), lastAttemptId, {}, true);
}

Task<> DataDownloader::Fetch(std::string engineXmlName, std::optional<int> lastAttemptId,
                             std::optional<int> savePointId, bool isReported) {
    const Ref<DataDownloader> self = this;
    _engineXmlName = engineXmlName;
    SetProgress(0);
    const Ref<CancellationTokenSource> source = Make<CancellationTokenSource>();
    _cancellationSource = source;
    const CancellationToken token = source->GetToken();
    std::optional<Context> context;
    std::optional<Context> staged;
    std::exception_ptr failure;
    try {
        context.emplace(engineXmlName, _baseDestinationFolder);
        Count(Global<TriesUnderWay>().Downloads, context->BaseSimulationFolder, +1);
        // Each try comes in beside the lab and takes its place only once whole: an update leaves the copy on the
        // device playing until then, and a try cancelled and started again writes nothing of what the first try
        // still fetches where the second one's content lies.
        staged = self->BeginStaging(*context, true);
        const Context target = staged.value_or(*context);
        const CheckResult checked = co_await self->Check(*context, target, lastAttemptId, savePointId);
        token.ThrowIfCancellationRequested();
        co_await self->Download(target, checked.Downloaded, checked.Status, token);
        token.ThrowIfCancellationRequested();
        self->OnDownloadComplete(*context, target, *checked.Downloaded, *checked.AsDownloaded);
    } catch (...) {
        failure = std::current_exception();
    }
    self->EndStaging(staged);
    if (context) {
        Count(Global<TriesUnderWay>().Downloads, context->BaseSimulationFolder, -1);
    }
    if (failure) {
        // What a first download that did not come whole left in the lab's folder goes. A download of the lab still
        // under way, by this downloader or another one, clears up the folder itself; a lab that lies whole on the
        // device, as an update that did not come whole leaves it or another try brought it meanwhile, stays.
        if (context && !IsAnyUnderWay(Global<TriesUnderWay>().Downloads, context->BaseSimulationFolder) &&
            !self->HasCompleteDownload(engineXmlName)) {
            self->DeleteSimulationDirectory(*context);
        }
        // However the transfer ended, a cancelled download is no error of its own: the learner asked for it.
        if (isReported && (token.IsCancellationRequested() || IsCancellation(failure))) {
            DebugHelper::Log(LogCategory::General, Format("{0}{1}", CancelledDownloadLog, engineXmlName));
        } else if (isReported) {
            DebugHelper::LogError(LogCategory::General, "DataDownloader encountered an error while trying to download",
                                  failure);
            self->RaiseError(engineXmlName, failure);
        }
        std::rethrow_exception(failure);
    }
}

Task<> DataDownloader::Download(Context context, Ref<SetupModel> settings, VersionStatus status,
                                CancellationToken token) {
    const Ref<DataDownloader> self = this;
    const Ref<Core::DataLoading::Web::WebProgressAggregate> aggregate =
        Make<Core::DataLoading::Web::WebProgressAggregate>();
    _progressAggregate = aggregate;
    aggregate->OnUpdate += {this, [this](Core::DataLoading::Web::ProgressData data) {
                                if (_progressAggregate) {
                                    SetProgress(data.PercentDone);
                                }
                            }};
    _environment->CopySettingsToTempSettings(context);
    co_await AccountForDownloadSize(aggregate, settings, status);

    std::vector<Task<>> transfers;
    if (status.DownloadNewContent) {
        transfers.push_back(self->_obbDownloader->DownloadSimulationsObb(context, *settings, *aggregate, token));
    }
    if (status.DownloadNewAsset) {
        transfers.push_back(self->_isHashedStorage
                                ? self->_assetDownloader->DownloadAssets(aggregate, token)
                                : self->_obbDownloader->DownloadAndroidObb(context, *settings, *aggregate, token));
    }
    co_await WhenAll(transfers);
    for (const Task<>& transfer : transfers) {
        transfer.GetResult();
    }
}

Task<> DataDownloader::AccountForDownloadSize(Ref<Core::DataLoading::Web::IWebProgressAggregate> progress,
                                              Ref<SetupModel> settings, VersionStatus status) {
    std::vector<Task<>> sizes;
    if (status.DownloadNewContent) {
        sizes.push_back(_obbDownloader->AccountForSimulationObbDownloadSize(*settings, *progress));
    }
    if (status.DownloadNewAsset) {
        sizes.push_back(_isHashedStorage ? _assetDownloader->AccountForAssetDownloadSize(progress)
                                         : _obbDownloader->AccountForAndroidObbDownloadSize(*settings, *progress));
    }
    co_await WhenAll(sizes);
    for (const Task<>& size : sizes) {
        size.GetResult();
    }
}

void DataDownloader::OnDownloadComplete(const Context& context, const Context& target, SetupModel& settings,
                                        const SetupModel& downloaded) {
    _environment->LocalizeSettingsXml(context, _isHashedStorage, settings);
    _environment->UpdateSaveGameToken(settings);
    _environment->RenameTempSettingsToSavedSettings(target);
    _environment->SaveDownloadedSettingsAsSaved(target, downloaded);
    _environment->SaveManifestToLocal(context, settings, *_manifestHelper);
    if (target.BaseSimulationFolder != context.BaseSimulationFolder) {
        _environment->MoveStagedContent(target, context);
    }
    _bundleSystem->UnloadAllAssetBundles(true);
    if (DownloadCompleted) {
        DownloadCompleted(context.EngineXmlName);
    }
}

void DataDownloader::DeleteSimulationDirectory(const Context& context) {
    _environment->DeleteSimulationDirectory(context);
    if (SimulationDirectoryDeleted) {
        SimulationDirectoryDeleted();
    }
}

Task<> DataDownloader::CheckResumeVersionAvailable(std::string engineXmlName, int savePointId,
                                                   std::function<void()> onCompleted) {
    const Ref<DataDownloader> self = this;
    _engineXmlName = engineXmlName;
    const Context context(engineXmlName, _baseDestinationFolder);
    const std::optional<std::string> playable = ReadPlayableSettings(engineXmlName, _baseDestinationFolder);
    // The launcher resumes the autosave on the device, which names the version that it was made with.
    const std::string autosaved = ReadAutosaveContentVersion(engineXmlName, _baseDestinationFolder);
    std::exception_ptr failure;
    bool isVersionAtHand = true;
    try {
        const Ref<SetupModel> saved = self->_environment->LoadOldSettingsXml(context);
        const Ref<SetupModel> downloaded = co_await self->_environment->DownloadSettingsXml(context, {}, savePointId);
        co_await self->Prepare(context, downloaded);
        // The save point's settings name the version of the content that its save was made with, which comes onto
        // the device where the autosave is of it and the device holds another.
        const VersionStatus status = self->_versionChecker->Check(self->_assetDownloader->AreAnyUrlsUncached(),
                                                                  self->_isHashedStorage, saved, downloaded);
        isVersionAtHand = (!status.DownloadNewContent && !status.DownloadNewAsset) || autosaved.empty() ||
                          autosaved != Settings::ContentVersionOf(*downloaded) ||
                          (saved && autosaved == Settings::ContentVersionOf(*saved));
        if (isVersionAtHand) {
            self->_environment->LocalizeSettingsXml(context, self->_isHashedStorage, *downloaded);
            self->_environment->UpdateSaveGameToken(*downloaded);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Without the server the settings of the last complete download stay, and the autosave on the device resumes.
    if (failure && (IsCancellation(failure) || !self->_environment->LoadOldSettingsXml(context))) {
        std::rethrow_exception(failure);
    }
    if (failure) {
        DebugHelper::LogWarning(
            LogCategory::General,
            Format("Could not check {0} for its save point, so the copy on this device resumes: {1}", engineXmlName,
                   MessageOf(failure)));
        PutBackPlayableSettings(engineXmlName, self->_baseDestinationFolder, playable);
    } else if (!isVersionAtHand) {
        // The save resumes only with the content that it was made with, which comes onto the device as an update
        // does, in place of the version there. Where the server no longer has it, the device keeps what it holds,
        // and the player tells the learner that the save cannot be resumed.
        try {
            co_await self->Fetch(engineXmlName, {}, savePointId, false);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure && IsCancellation(failure)) {
            std::rethrow_exception(failure);
        }
        if (failure) {
            DebugHelper::LogWarning(LogCategory::General,
                                    Format("The content that the save point of {0} was made with could not be "
                                           "brought onto this device, which keeps the version it holds: {1}",
                                           engineXmlName, MessageOf(failure)));
            PutBackPlayableSettings(engineXmlName, self->_baseDestinationFolder, playable);
        }
    }
    if (onCompleted) {
        onCompleted();
    }
}

void DataDownloader::CancelDownload() {
    SetProgress(0);
    _progressAggregate = nullptr;
    if (_cancellationSource) {
        _cancellationSource->Cancel();
    }
    if (DownloadCancelled) {
        DownloadCancelled(_engineXmlName);
    }
}

} // namespace Zemra::Zarar::Components::Portix
