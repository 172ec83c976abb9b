/*
 * Waits for one download request to end and turns its outcome into a call to a handler. Init
 * either deals with the request at once or subscribes to its two events, and both ways lead to
 * OnDownloadEnded. That method has Process check and read the document, and reports an exception
 * from there through the failure handler. While the request is held in _request, the downloader
 * counts as busy.
 */
#include "content/documents/QuizBlockDownloader.h"

#include "engine/IEngine.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/text/StringExtensions.h"

namespace Zemra::Zarar::Helpers {

void QuizBlockDownloader::Init(IEngine& engine, Ptr<ILoadRequest> request,
                               QuizBlockDownloadHelper::References quizBlockReferences, Callback finishedDownloading,
                               FailureHandler downloadingFailed) {
    _engine = engine;
    _quizBlockReferences = std::move(quizBlockReferences);
    // The handlers must be stored before the request is looked at, since either may be called from
    // within this method.
    _finishedDownloading = std::move(finishedDownloading);
    _downloadingFailed = std::move(downloadingFailed);
    // A missing request counts as finished, not as failed, and the references are left as they
    // are.
    if (!request) {
        _finishedDownloading();
    } else if (request->IsCompleted()) {
        // An ended request is handled directly. _request is never set on this path, so
        // IsDownloading stays false throughout.
        OnDownloadEnded(*request);
    } else {
        _request = request;
        // Both events share one handler, because Process learns from HasError whether the download
        // failed.
        request->DownloadCompleted += {this, &QuizBlockDownloader::OnDownloadEnded};
        request->DownloadFailed += {this, &QuizBlockDownloader::OnDownloadEnded};
    }
}

// Compares addresses, not ids: another reference with the same id is not a match.
bool QuizBlockDownloader::IsDownloadingFor(const ViewModels::QuizBlockReference& reference) const {
    return IsDownloading() &&
           std::ranges::any_of(_quizBlockReferences, [&](const auto& target) { return target.Get() == &reference; });
}

void QuizBlockDownloader::OnDownloadEnded(ILoadRequest& request) {
    request.DownloadCompleted -= {this, &QuizBlockDownloader::OnDownloadEnded};
    request.DownloadFailed -= {this, &QuizBlockDownloader::OnDownloadEnded};
    // Cleared before the handlers run, so that IsDownloading is already false when they ask.
    _request = nullptr;
    try {
        Process(request);
        // Stands inside the try block, so an exception from the follow-up work is logged and
        // reported as a failure too.
        _finishedDownloading();
    } catch (const std::exception&) {
        // The failure itself need not say which document it is about.
        DebugHelper::LogError(LogCategory::ContentOrArt,
                              Format("Could not load QuizBlock [{0}].", request.MaskSecrets(request.GetUrl())),
                              std::current_exception());
        _downloadingFailed(std::current_exception());
    }
}

void QuizBlockDownloader::Process(ILoadRequest& request) {
    // A failed download is thrown like an unreadable document, so that both are logged and
    // reported in one place.
    if (request.HasError()) {
        throw PlatformException("Could not load QuizBlock [{0}].", request.MaskSecrets(*request.GetError()));
    }
    // Paragraph tags stand unescaped inside the attributes of these documents.
    const std::string text = Extensions::StringExtensions::EscapeHTMLTags(request.GetResultAsText());
    // The masked form is used from here on, so it is also what the migration and the warnings
    // about the content are given.
    const std::string document = request.MaskSecrets(request.GetUrl());
    try {
        QuizBlockDownloadHelper::FinishLoadQuizBlocks(*_engine, _quizBlockReferences, text, document);
    } catch (const std::exception&) {
        // A parser's words name no file: the screen of a failed start shows this too, so that the author knows
        // which of the lab's documents to mend.
        throw PlatformException(Format("The questions document {0} could not be read.", document),
                                std::current_exception());
    }
}

} // namespace Zemra::Zarar::Helpers
