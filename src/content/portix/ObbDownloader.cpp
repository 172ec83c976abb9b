#include "content/portix/ObbDownloader.h"

#include "foundation/files/IFileIoHelper.h"
#include "foundation/scheduling/ICoroutineManager.h"
#include "foundation/text/StringExtensions.h"
#include "net/bundles/Interfaces.h"
#include "net/bundles/UwrDownloadSizeUtility.h"
#include "settings/SetupModel.h"

namespace Zemra::Zarar::Components::Portix {
namespace {

namespace StringExtensions = Helpers::Extensions::StringExtensions;
namespace Web = Core::DataLoading::Web;

/// Runs the file helper's extraction one entry per step, and tells how it ended, failure included.
Routine ExtractStepwise(Ref<Zarar::Interfaces::IFileIoHelper> fileIoHelper, Bytes bytes, std::string destination,
                        TaskSource<> done) {
    Routine extraction = fileIoHelper->ExtractDataAsync(std::move(bytes), std::move(destination), {});
    while (true) {
        bool hasMore = false;
        try {
            hasMore = extraction.MoveNext();
        } catch (...) {
            done.SetException(std::current_exception());
            co_return;
        }
        if (!hasMore) {
            break;
        }
        co_yield NextFrame;
    }
    done.SetResult();
}

} // namespace

std::string ObbDownloader::GetSimulationsObbUrl(const SetupModel& settings) {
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
    _sizeUtility = sizeUtility ? Ref<Web::IDownloadSizeUtility>(sizeUtility)
                               : Ref<Web::IDownloadSizeUtility>(Make<Web::UwrDownloadSizeUtility>());
}

Task<> ObbDownloader::DownloadSimulationsObb(const Context& context, const SetupModel& settings,
                                             IWebProgressAggregate& progress, CancellationToken cancellationToken) {
    return Download(GetSimulationsObbUrl(settings), StringExtensions::EnsureEndsWith(context.BaseSimulationFolder, "/"),
                    &progress, cancellationToken);
}

Task<> ObbDownloader::DownloadAndroidObb(const Context& context, const SetupModel& settings,
                                         IWebProgressAggregate& progress, CancellationToken cancellationToken) {
    return Download(GetAndroidObbUrl(settings),
                    StringExtensions::EnsureEndsWith(context.BaseSimulationFolder, "/") + "Assets", &progress,
                    cancellationToken);
}

Task<> ObbDownloader::AccountForSimulationObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) {
    return AccountFor(GetSimulationsObbUrl(settings), &progress);
}

Task<> ObbDownloader::AccountForAndroidObbDownloadSize(const SetupModel& settings, IWebProgressAggregate& progress) {
    return AccountFor(GetAndroidObbUrl(settings), &progress);
}

Task<> ObbDownloader::Download(std::string url, std::string destination, Ref<IWebProgressAggregate> progress,
                               CancellationToken cancellationToken) {
    const Ref<ObbDownloader> self = this;
    cancellationToken.ThrowIfCancellationRequested();
    const Ref<Web::WebProgress> transfer = Make<Web::WebProgress>();
    progress->AddSubProgress(*transfer);
    const Web::HttpResponse<Web::ByteArray> response =
        co_await self->_bufferRequester->RequestTask({url, "GET"}, transfer, cancellationToken);
    cancellationToken.ThrowIfCancellationRequested();
    // An error page is no archive.
    response.EnsureSuccessful("The archive " + url + " could not be downloaded");
    const TaskSource<> extracted;
    self->_fileIoHelper->EnsureDirectoryExists(StringExtensions::TrimStart(destination, "file://"));
    self->_coroutineManager->StartCoroutine(
        ExtractStepwise(self->_fileIoHelper, response.Value.Data, destination, extracted));
    co_await extracted.GetTask();
}

Task<> ObbDownloader::AccountFor(std::string url, Ref<IWebProgressAggregate> progress) {
    const std::int64_t size = co_await _sizeUtility->GetDownloadSize(url);
    progress->SetTotalSize(progress->GetTotalSize() + size);
}

} // namespace Zemra::Zarar::Components::Portix
