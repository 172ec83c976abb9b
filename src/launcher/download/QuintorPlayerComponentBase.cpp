/*
 * Puts the check, download and start of one simulation behind one component, and keeps its
 * downloaded settings on the standard camera wherever the platform is not mobile. A check or
 * download first looks for a link that leads out of the data folder; where there is one, a routine
 * answers a frame later and the downloader is not asked. Otherwise the downloader is handed this
 * object's own event objects and raises them directly. The camera mode is rewritten after a check
 * or download that leaves a complete lab, and again before a start.
 */
#include "launcher/download/QuintorPlayerComponentBase.h"

#include "content/portix/Context.h"
#include "content/portix/DataDownloader.h"
#include "engine/startup/BootstrapData.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/File.h"
#include "kit/xml/XmlDocument.h"
#include "kit/xml/XmlElement.h"
#include "launcher/download/DataDownloaderComponent.h"
#include "launcher/download/DataFolder.h"
#include "launcher/menu/PortixScene.h"
#include "platform/system/Application.h"

namespace Zemra::Zarar::Components::Portix {

void QuintorPlayerComponentBase::Describe(TypeBuilder<QuintorPlayerComponentBase>& type) {
    type.Field("EngineXmlName", &QuintorPlayerComponentBase::EngineXmlName);
}

// The weak reference spares the lookup on later calls without keeping the component alive. A
// component that is destroyed but still referenced does not count: it is looked up anew, or added
// again.
DataDownloaderComponent& QuintorPlayerComponentBase::GetDataDownloader() {
    if (const Ptr<DataDownloaderComponent> cached = _dataDownloader.Get(); cached && !cached->IsDestroyed()) {
        return *cached;
    }
    DataDownloaderComponent& found = GetGameObject().GetOrAddComponent<DataDownloaderComponent>();
    _dataDownloader = &found;
    return found;
}

// The downloader keeps the events it was last given, so the new ones reach it only with the next
// CheckNewAssets or StartDownload. The OnDownloadEnded listener stays behind on the old event, and
// StartDownload adds it to the new one.
void QuintorPlayerComponentBase::ResetEvents() {
    OnDownloadProgress = Make<QuintorPlayerEvents::ProgressEvent>();
    OnDownloadError = Make<QuintorPlayerEvents::ErrorEvent>();
    OnDownloadCompleted = Make<QuintorPlayerEvents::DownloadCompletedEvent>();
    OnDownloadCancelled = Make<QuintorPlayerEvents::DownloadCancelledEvent>();
    OnSimulationDirectoryDeleted = Make<QuintorPlayerEvents::SimpleEvent>();
}

void QuintorPlayerComponentBase::CheckNewAssets(const std::string& settingsXmlPath, std::optional<int> lastAttemptId,
                                                const std::string& authentication, CheckCallback onCompleted) {
    // Nothing is checked into what a link in the lab's place leads to: the page offers the download, which refuses
    // the link and says why.
    if (!FindLinkOutOfTheDataFolder().empty()) {
        (void)StartRoutine(AnswerCheckThroughALink(std::move(onCompleted)));
        return;
    }
    DataDownloaderComponent& downloader = GetDataDownloader();
    downloader.ErrorThrown = OnDownloadError;
    downloader.SimulationDirectoryDeleted = OnSimulationDirectoryDeleted;
    downloader.CheckNewVersionAvailable(
        EngineXmlName, settingsXmlPath, lastAttemptId, authentication,
        [self = Weak<QuintorPlayerComponentBase>(*this), onCompleted = std::move(onCompleted)](
            bool isNewContentNeeded, bool isUpdate, const std::string& code) {
            // Held weakly, as the answer may come after this component is gone: the caller is
            // still answered, but the camera is left alone. The camera comes first, so that a
            // caller who plays the lab from its callback finds the settings already rewritten.
            if (self && self->HasCompleteDownload()) {
                self->KeepTheStandardCamera();
            }
            if (onCompleted) {
                onCompleted(isNewContentNeeded, isUpdate, code);
            }
        });
}

void QuintorPlayerComponentBase::StartDownload(const std::string& settingsXmlPath, std::optional<int> lastAttemptId,
                                               const std::string& authentication) {
    if (std::filesystem::path link = FindLinkOutOfTheDataFolder(); !link.empty()) {
        (void)StartRoutine(RefuseDownloadThrough(std::move(link)));
        return;
    }
    // Heard once, however often the download is tried again on this object.
    OnDownloadCompleted->Listeners -= {*this, &QuintorPlayerComponentBase::OnDownloadEnded};
    OnDownloadCompleted->Listeners += {*this, &QuintorPlayerComponentBase::OnDownloadEnded};
    DataDownloaderComponent& downloader = GetDataDownloader();
    // Assigned on each start, since ResetEvents may have replaced the events after the last one.
    downloader.ProgressUpdated = OnDownloadProgress;
    downloader.DownloadCompleted = OnDownloadCompleted;
    downloader.ErrorThrown = OnDownloadError;
    downloader.DownloadCancelled = OnDownloadCancelled;
    downloader.SimulationDirectoryDeleted = OnSimulationDirectoryDeleted;
    downloader.StartDownload(EngineXmlName, settingsXmlPath, lastAttemptId, authentication);
}

Routine QuintorPlayerComponentBase::RefuseDownloadThrough(std::filesystem::path link) {
    // Told as a download that failed on its way is: once its page has heard that it began.
    co_yield NextFrame;
    // The learner's link stays as it is, and so does what it leads to.
    const std::string message =
        Format("The simulation's folder is or holds \"{0}\", a link that leads out of its own folder in the "
               "launcher's data folder, so nothing is downloaded into it: remove the link and download again.",
               link.string());
    Helpers::Logging::DebugHelper::LogWarning(LogCategory::Platform, message);
    // Only the error event is raised: for its listeners this download neither completes nor is
    // cancelled.
    if (OnDownloadError) {
        OnDownloadError->Invoke(EngineXmlName, message);
    }
}

Routine QuintorPlayerComponentBase::AnswerCheckThroughALink(CheckCallback onCompleted) {
    // Answered later, as a check that asks the server is.
    co_yield NextFrame;
    if (onCompleted) {
        // Reported as new content that is not an update. The name has already passed
        // CheckedSimulationCode, since without that no link would have been found.
        onCompleted(true, false, Context::CheckedSimulationCode(EngineXmlName));
    }
}

void QuintorPlayerComponentBase::CancelDownload() {
    GetDataDownloader().CancelDownload();
}

void QuintorPlayerComponentBase::UseStandardCamera(const std::string& engineXmlName) {
    const Context context(engineXmlName, "file://" + Kelvo::Application::GetPersistentDataPath());
    // Read and written from the data folder, through no link: a link in the lab's place leads the write nowhere else.
    const HeldFolder data = context.OpenDataFolder();
    const std::string path = context.InDataFolder(context.LocalSettingsPath);
    XmlDocument document = XmlDocument::Parse(data.ReadAllText(path));
    const std::string* mode = document.GetRoot().FindAttribute("CameraMode");
    // A missing attribute counts as another mode, and so does "standard" in lower case: both end
    // up as "Standard". A file that already says so is not written again.
    if (mode && *mode == "Standard") {
        return;
    }
    document.GetRoot().SetAttribute("CameraMode", "Standard");
    data.Write(path, document.ToString());
}

void QuintorPlayerComponentBase::Play() {
    HandOver(false);
}

void QuintorPlayerComponentBase::PlayFromAutosave() {
    HandOver(true);
}

bool QuintorPlayerComponentBase::HasAutosave() const {
    return HasFileInFolder("autosave.xml");
}

bool QuintorPlayerComponentBase::HasCompleteDownload() const {
    return HasFileInFolder(Context::SavedSettingsFileName);
}

// An invalid simulation name yields an empty path, the same as no link, so the check or download
// goes on and the downloader gets the name as it is.
std::filesystem::path QuintorPlayerComponentBase::FindLinkOutOfTheDataFolder() const {
    try {
        return DataFolder::FindLinkOut(std::filesystem::path(Kelvo::Application::GetPersistentDataPath()) /
                                       Context::CheckedSimulationCode(EngineXmlName));
    } catch (const ArgumentException&) {
        return {};
    }
}

bool QuintorPlayerComponentBase::HasFileInFolder(std::string_view name) const {
    try {
        const std::string path = Kelvo::Application::GetPersistentDataPath() + "/" +
                                 Context::CheckedSimulationCode(EngineXmlName) + "/" + std::string(name);
        // Existence alone is not enough: an autosave.xml that a link takes from another lab's
        // folder exists, yet HoldsAsItsLabs refuses it, so this lab has no autosave.
        return File::Exists(path) && DataFolder::HoldsAsItsLabs(path);
    } catch (const ArgumentException&) {
        return false;
    }
}

// Both ways to start end here and differ only in isResume. A failed camera rewrite is logged and
// does not stop the start. The names "Cells" and "Cells.xml" both hand over "Cells.xml".
void QuintorPlayerComponentBase::HandOver(bool isResume) {
    if (const Ptr<Quintor::Portix::Menu::Scripts::PortixScene> root =
            Quintor::Portix::Menu::Scripts::PortixScene::Instance()) {
        root->TurnOff();
    }
    KeepTheStandardCamera();
    BootstrapData::Create(Helpers::Extensions::StringExtensions::EnsureEndsWith(EngineXmlName, ".xml"), isResume);
}

void QuintorPlayerComponentBase::OnDownloadEnded(const std::string& /*engineXmlName*/) {
    // The rewrite needs the saved settings in the lab's own folder, so it is skipped where they
    // are missing or a link leads them elsewhere.
    if (HasCompleteDownload()) {
        KeepTheStandardCamera();
    }
}

void QuintorPlayerComponentBase::KeepTheStandardCamera() {
    if (Kelvo::Application::IsMobilePlatform()) {
        return;
    }
    try {
        UseStandardCamera(EngineXmlName);
    } catch (const std::exception& failure) {
        Helpers::Logging::DebugHelper::LogError(LogCategory::Platform, "The camera of the simulation could not be set.",
                                                failure);
    }
}

void QuintorPlayerComponentBase::PlayFromSaveGame(int savePointId, const std::string& authentication,
                                                  std::function<void()> onCheckingResumeVersionCompleted) {
    GetDataDownloader().CheckResumeVersionAvailable(EngineXmlName, savePointId, authentication,
                                                    std::move(onCheckingResumeVersionCompleted));
}

} // namespace Zemra::Zarar::Components::Portix
