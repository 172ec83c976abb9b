/*
 * Wires together the objects that download one simulation's content and passes their notifications
 * on as events. A check or a start first goes through Prepare, which writes the settings address
 * and authorization into a process-wide server model, has the default setup load it, and then
 * builds the graph if it does not exist yet. That order matters because the graph takes its server
 * from the default setup. The model is shared by all components, so each operation that needs the
 * server prepares it again instead of relying on what an earlier call left there.
 */
#include "launcher/download/DataDownloaderComponent.h"

#include "content/assets/AssetBundleManifestHelper.h"
#include "content/portix/AssetDownloader.h"
#include "content/portix/DataDownloader.h"
#include "content/portix/EnvironmentMediator.h"
#include "content/portix/ObbDownloader.h"
#include "core/IoCContainer.h"
#include "engine/startup/BootstrapData.h"
#include "engine/startup/Ministrapper.h"
#include "foundation/files/FileIoHelper.h"
#include "foundation/files/WWWLoaderHelper.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "launcher/menu/PortixScene.h"
#include "net/bundles/AssetBundleManifestDownloaderChain.h"
#include "net/bundles/UwrAssetBundleRequestSender.h"
#include "net/bundles/UwrAssetBundleRequester.h"
#include "net/bundles/UwrCacheHelper.h"
#include "net/pipeline/Requesters.h"
#include "net/pipeline/Senders.h"
#include "platform/system/Application.h"
#include "settings/Setup.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace Web = Core::DataLoading::Web;

// Gives the shared model a slot of its own in the process-wide state; it is empty until
// GetServerModel first runs.
struct ServerModelState {
    Ref<Settings::ServerModel> Model;
};

/// Notifications of a task that nobody awaits are logged by the downloader; the failed task itself is dropped.
void Forget(const Task<>&) {}

} // namespace

void DataDownloaderComponent::Describe(TypeBuilder<DataDownloaderComponent>&) {}

// Works in two parts: the model and its single entry are made on the first call, while the address
// and the authorization are overwritten on each call. After a call for simulation A and then one
// for B, the reference returned for A also shows B's address.
Settings::ServerModel& DataDownloaderComponent::GetServerModel(const std::string& settingsXmlPath,
                                                               const std::string& accessToken) {
    Ref<Settings::ServerModel>& model = Global<ServerModelState>().Model;
    if (!model) {
        model = Make<Settings::ServerModel>();
        model->Token = "";
        const Ref<Settings::ServerAPIModel> entry = Make<Settings::ServerAPIModel>();
        entry->Id = Model::Enums::Api::SettingsXml;
        model->ServerAPI->Add(entry);
    }
    model->AccessToken = accessToken;
    // Relies on the settings entry added above being first in the list; an entry put before it
    // would receive the address instead.
    Settings::ServerAPIModel& entry = *model->ServerAPI->At(0);
    entry.Path = settingsXmlPath;
    entry.CatchError = false;
    return *model;
}

void DataDownloaderComponent::PrepareLoadControllerAndServer(Kelvo::Component& host, const std::string& settingsXmlPath,
                                                             const std::string& accessToken) {
    Settings::Setup::Default().LoadServer(&host, &GetServerModel(settingsXmlPath, accessToken));
}

void DataDownloaderComponent::Prepare(const std::string& settingsXmlPath, const std::string& authorization) {
    // Kept because CheckResumeVersionAvailable is given no address and must re-apply this one.
    _settingsXmlPath = settingsXmlPath;
    const Ptr<Quintor::Portix::Menu::Scripts::PortixScene> root =
        Quintor::Portix::Menu::Scripts::PortixScene::Instance();
    // The menu's scene object hosts the loading where there is one, and this component does
    // otherwise. The casts give both branches the same type, which the conditional operator needs
    // here.
    PrepareLoadControllerAndServer(root ? static_cast<Kelvo::Component&>(*root) : static_cast<Kelvo::Component&>(*this),
                                   settingsXmlPath, authorization);
    // Has to follow the loading above, since building the graph reads the server from the default
    // setup.
    Initialize();
}

void DataDownloaderComponent::CheckNewVersionAvailable(const std::string& engineXmlName,
                                                       const std::string& settingsXmlPath,
                                                       std::optional<int> lastAttemptId,
                                                       const std::string& authorization, CheckCallback onCompleted) {
    Prepare(settingsXmlPath, authorization);
    // The task is not awaited, so the caller learns the outcome through the callback or the events
    // and not from this method's return.
    Forget(_dataDownloader->CheckNewVersionAvailable(engineXmlName, lastAttemptId, std::move(onCompleted)));
}

void DataDownloaderComponent::StartDownload(const std::string& engineXmlName, const std::string& settingsXmlPath,
                                            std::optional<int> lastAttemptId, const std::string& authorization) {
    Prepare(settingsXmlPath, authorization);
    Forget(_dataDownloader->StartDownload(engineXmlName, lastAttemptId));
}

void DataDownloaderComponent::CancelDownload() {
    // Before the graph is built there is no downloader to call and nothing to cancel, so the
    // request is ignored.
    if (_isInitialized) {
        _dataDownloader->CancelDownload();
    }
}

void DataDownloaderComponent::CheckResumeVersionAvailable(const std::string& engineXmlName, int resumeSavePointId,
                                                          const std::string& authorization,
                                                          std::function<void()> onCompleted) {
    // The shared server model may hold another simulation's address by now.
    if (!_isInitialized) {
        throw InvalidOperationException("The content of " + engineXmlName + " was never checked.");
    }
    // If another component has put B's address into the shared model since this one prepared A,
    // this puts A back before the check. The argument is the very field that Prepare assigns;
    // assigning a string to itself leaves it unchanged.
    Prepare(_settingsXmlPath, authorization);
    Forget(_dataDownloader->CheckResumeVersionAvailable(engineXmlName, resumeSavePointId, std::move(onCompleted)));
}

// Builds the graph ahead of a download without touching the server model or the stored address.
void DataDownloaderComponent::PrepareDataDownloaders() {
    Initialize();
}

void DataDownloaderComponent::Initialize() {
    // Later calls keep the first graph, with the destination folder and the routine manager it was
    // built with.
    if (_isInitialized) {
        return;
    }
    // Hashed bundles are written to the launcher's bundle cache, which exists before the first download.
    if (!PortixUwrCache::IsInitialized()) {
        PortixUwrCache::Initialize();
    }
    const std::string baseDestinationFolder = "file://" + Kelvo::Application::GetPersistentDataPath();
    const Ref<Web::UwrCacheHelper> cacheHelper = Make<Web::UwrCacheHelper>();
    // The routine manager of the process-wide type registry, or else the bootstrap's own.
    Ptr<Zarar::Interfaces::ICoroutineManager> registered;
    const Ptr<Core::IoCContainer> registry = Core::IoCContainer::GetGlobalInstance();
    // Asks whether the interface is registered before requesting an instance, so that an
    // unregistered one leads to the fallback below.
    if (registry && registry->GetContainerFor<Zarar::Interfaces::ICoroutineManager>()) {
        registered = registry->GetInstance<Zarar::Interfaces::ICoroutineManager>();
    }
    const Ref<Zarar::Interfaces::ICoroutineManager> routines =
        Require(registered ? registered : Ministrapper::GetCoroutineManager(), "coroutineManager");

    // From here on the request objects are built in pairs: a sender that works on the routine
    // manager, and a requester on top of it for one kind of result, namely bundles, files, text or
    // raw bytes.
    const Ref<Web::UwrAssetBundleRequestSender> bundleSender = Make<Web::UwrAssetBundleRequestSender>(*routines);
    const Ref<Web::UwrAssetBundleRequester> bundleRequester = Make<Web::UwrAssetBundleRequester>(*bundleSender);
    const Ref<Web::UwrFileRequester> fileRequester =
        Make<Web::UwrFileRequester>(*Make<Web::UwrFileRequestSender>(*routines));
    const Ref<Web::UwrRequester<std::string>> textRequester =
        Make<Web::UwrRequester<std::string>>(*Make<Web::UwrRequestSender<std::string>>(*routines));
    const Ref<Web::UwrRequester<Web::ByteArray>> bufferRequester =
        Make<Web::UwrRequester<Web::ByteArray>>(*Make<Web::UwrRequestSender<Web::ByteArray>>(*routines));

    // Takes the server that the default setup holds at this moment, which is why Prepare loads it
    // before it calls Initialize.
    const Ref<EnvironmentMediator> environment =
        Make<EnvironmentMediator>(&Helpers::FileIoHelper::Default(), Settings::Setup::Default().GetServer(),
                                  fileRequester, &Helpers::WWWLoaderHelper::Default());
    const Ref<Helpers::AssetBundleManifestHelper> manifestHelper = Make<Helpers::AssetBundleManifestHelper>();
    const Ref<Core::DataLoading::AssetBundleManifestDownloaderChain> manifestChain =
        Make<Core::DataLoading::AssetBundleManifestDownloaderChain>(&Helpers::WWWLoaderHelper::Default(),
                                                                    textRequester);
    const Ref<Web::UwrAssetBundleRequesterFacade> facade =
        Make<Web::UwrAssetBundleRequesterFacade>(bundleRequester, cacheHelper);
    // The cache helper is the one inside the facade, and the manifest helper also goes to the data
    // downloader below. Separate instances would split whatever state these helpers keep between
    // the parts that work together.
    const Ref<AssetDownloader> assetDownloader = Make<AssetDownloader>(manifestHelper, facade, cacheHelper);
    const Ref<ObbDownloader> obbDownloader =
        Make<ObbDownloader>(routines, &Helpers::FileIoHelper::Default(), bufferRequester);

    _dataDownloader = Make<DataDownloader>(baseDestinationFolder, routines, environment, manifestHelper, manifestChain,
                                           assetDownloader, obbDownloader);
    // The downloader's tasks may end after this component, so the forwarding holds it weakly.
    const Weak<DataDownloaderComponent> weak = this;
    // Two things can be absent when a notification arrives: the component, if it has gone in the
    // meantime, and the event, if nobody has assigned one. Either case drops the notification. The
    // event is looked up at each call, so one assigned after Initialize is still reached.
    _dataDownloader->ProgressUpdated = [weak](const std::string& simulation, float fraction) {
        if (const Ptr<DataDownloaderComponent> self = weak.Get(); self && self->ProgressUpdated) {
            self->ProgressUpdated->Invoke(simulation, fraction);
        }
    };
    _dataDownloader->ErrorThrown = [weak](const std::string& simulation, const std::string& message) {
        if (const Ptr<DataDownloaderComponent> self = weak.Get(); self && self->ErrorThrown) {
            self->ErrorThrown->Invoke(simulation, message);
        }
    };
    _dataDownloader->DownloadCompleted = [weak](const std::string& name) {
        if (const Ptr<DataDownloaderComponent> self = weak.Get(); self && self->DownloadCompleted) {
            self->DownloadCompleted->Invoke(name);
        }
    };
    _dataDownloader->DownloadCancelled = [weak](const std::string& name) {
        if (const Ptr<DataDownloaderComponent> self = weak.Get(); self && self->DownloadCancelled) {
            self->DownloadCancelled->Invoke(name);
        }
    };
    _dataDownloader->SimulationDirectoryDeleted = [weak] {
        if (const Ptr<DataDownloaderComponent> self = weak.Get(); self && self->SimulationDirectoryDeleted) {
            self->SimulationDirectoryDeleted->Invoke();
        }
    };
    // Writes to the process-wide bootstrap data and captures nothing, so unlike the handlers above
    // it still takes effect after this component has gone. With several simulations the folder
    // reported last is the one that stays.
    _dataDownloader->HashedStorageAssetsManifestFolderPathRetrieved = [](const std::string& folder) {
        BootstrapData::GetDefault().HashedStorageAssetsManifestFolder = folder;
    };
    // Set last, so that an exception during the building leaves it false and the next call builds
    // the graph anew. CancelDownload relies on this when it takes the flag as proof that the
    // downloader exists.
    _isInitialized = true;
}

} // namespace Zemra::Zarar::Components::Portix
