/*
 * Downloads two archives, one of simulations and one for Android, and unpacks each below a data
 * folder. The public downloads differ only in the address and destination they pass to Download,
 * which fetches the whole archive into memory and starts ExtractStepwise on the coroutine manager.
 * A TaskSource joins the two: the routine reports its end there, and Download waits for it. Init
 * must run first, as it supplies the services that the downloads and the size counts use.
 */
#include "content/portix/ObbDownloader.h"

#include "content/portix/HeldFolder.h"
#include "foundation/files/IFileIoHelper.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "foundation/text/StringExtensions.h"
#include "kit/io/Path.h"
#include "kit/io/Zip.h"
#include "kit/text/Text.h"
#include "net/bundles/Interfaces.h"
#include "net/bundles/UwrDownloadSizeUtility.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;
namespace Web = Core::DataLoading::Web;

/// Extracts the archive into the folder `destination` below the data folder `base`, one entry in each step, and tells
/// how it ended, failure included. The folder is opened once, without a link on its way, and held: each entry is
/// written from it, so that a link that takes the place of the folder, of one in it or of a file meanwhile leads no
/// entry out of it. A cancelled download stops it before its next entry.
Routine ExtractStepwise(Bytes bytes, std::string base, std::string destination, CancellationToken cancellationToken,
                        TaskSource<> done) {
    // Everything that can throw lies inside, opening the archive included, because Download waits
    // on `done` and would never resume if a failure did not reach it.
    try {
        const ZipReader archive = ZipReader::FromBytes(std::move(bytes));
        const HeldFolder folder = HeldFolder::OpenBelow(base, destination, true);
        for (const ZipEntry& entry : archive.GetEntries()) {
            // Entries written before a cancellation stay on disk; nothing is rolled back.
            cancellationToken.ThrowIfCancellationRequested();
            if (!Path::StaysInside(entry.Name)) {
                throw IOException("The archive's entry '{0}' leads out of the folder '{1}'.", entry.Name, destination);
            }
            // HeldFolder parts paths by "/" alone, so "a\b.txt" would otherwise become one file of
            // that name instead of "b.txt" in "a".
            const std::string name = Text::Replace(entry.Name, "\\", "/");
            if (entry.IsDirectory()) {
                folder.Folder(name);
            } else {
                // The archive is asked under the entry's own name, not the changed one. Write
                // makes missing folders, so a file may come before the entry of its folder.
                folder.Write(name, archive.Read(entry.Name));
            }
            co_yield NextFrame;
        }
    } catch (...) {
        done.SetException(std::current_exception());
        co_return;
    }
    done.SetResult();
}

} // namespace

std::string ObbDownloader::GetSimulationsObbUrl(const SetupModel& settings) {
    // The prefixes "x" and "x/" give the same address.
    return StringExtensions::EnsureEndsWith(settings.SimulationUrlPrefix, "/") + SimulationsObbName;
}

std::string ObbDownloader::GetAndroidObbUrl(const SetupModel& settings) {
    return StringExtensions::EnsureEndsWith(settings.AssetUrlPrefix, "/") + AndroidObbName;
}

void ObbDownloader::Init(Ptr<Zarar::Interfaces::ICoroutineManager> coroutineManager,
                         Ptr<Zarar::Interfaces::IFileIoHelper> fileIoHelper,
                         Ptr<Web::IHttpRequester<Web::ByteArray>> bufferRequester,
                         Ptr<Web::IDownloadSizeUtility> sizeUtility) {
    _coroutineManager = Require(coroutineManager, "coroutineManager");
    _fileIoHelper = Require(fileIoHelper, "fileIoHelper");
    _bufferRequester = Require(bufferRequester, "bufferRequester");
    // This service may be left null, and a default one is then made.
    _sizeUtility = sizeUtility ? Ref<Web::IDownloadSizeUtility>(sizeUtility)
                               : Ref<Web::IDownloadSizeUtility>(Make<Web::UwrDownloadSizeUtility>());
}

Task<> ObbDownloader::DownloadSimulationsObb(const Context& context, const SetupModel& settings,
                                             IWebProgressAggregate& progress, CancellationToken cancellationToken) {
    // The destination must lie in BaseDestinationFolder, or OpenBelow refuses it during
    // extraction, after the whole transfer.
    return Download(GetSimulationsObbUrl(settings), context.BaseDestinationFolder,
                    StringExtensions::EnsureEndsWith(context.BaseSimulationFolder, "/"), &progress, cancellationToken);
}

Task<> ObbDownloader::DownloadAndroidObb(const Context& context, const SetupModel& settings,
                                         IWebProgressAggregate& progress, CancellationToken cancellationToken) {
    // With the simulation folder "sims" this unpacks into "sims/Assets", while the simulations go
    // into "sims/" itself.
    return Download(GetAndroidObbUrl(settings), context.BaseDestinationFolder,
                    StringExtensions::EnsureEndsWith(context.BaseSimulationFolder, "/") + "Assets", &progress,
                    cancellationToken);
}

Task<> ObbDownloader::AccountForSimulationObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) {
    return AccountFor(GetSimulationsObbUrl(settings), &progress);
}

Task<> ObbDownloader::AccountForAndroidObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) {
    return AccountFor(GetAndroidObbUrl(settings), &progress);
}

// The texts come by value and the progress as a Ref, because the coroutine still needs them after
// its caller has moved on.
Task<> ObbDownloader::Download(std::string url, std::string base, std::string destination,
                               Ref<IWebProgressAggregate> progress, CancellationToken cancellationToken) {
    // Holds this object across the waits, since its members are used after the first one.
    const Ref<ObbDownloader> self = this;
    cancellationToken.ThrowIfCancellationRequested();
    const Ref<Web::WebProgress> transfer = Make<Web::WebProgress>();
    progress->AddSubProgress(*transfer);
    const Web::HttpResponse<Web::ByteArray> response =
        co_await self->_bufferRequester->RequestTask({url, "GET"}, transfer, cancellationToken);
    // Catches a cancellation that came during the transfer before the answer is judged or anything
    // is written.
    cancellationToken.ThrowIfCancellationRequested();
    // An error page is no archive.
    response.EnsureSuccessful("The archive " + url + " could not be downloaded");
    const TaskSource<> extracted;
    self->_coroutineManager->StartCoroutine(
        ExtractStepwise(response.Value.Data, StringExtensions::TrimStart(base, "file://"),
                        StringExtensions::TrimStart(destination, "file://"), cancellationToken, extracted));
    // A failure or cancellation during extraction is thrown again here, and so reaches whoever
    // awaits the download.
    co_await extracted.GetTask();
}

Task<> ObbDownloader::AccountFor(std::string url, Ref<IWebProgressAggregate> progress) {
    const std::int64_t size = co_await _sizeUtility->GetDownloadSize(url);
    // The total is read after the wait, not before, so that counts under way together add up: from
    // 100, sizes of 30 and 50 give 180 in either order.
    progress->SetTotalSize(progress->GetTotalSize() + size);
}

} // namespace Zemra::Zarar::Components::Portix
