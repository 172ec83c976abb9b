#pragma once

#include "content/documents/QuizBlockDownloadHelper.h"
#include "net/queue/ILoadRequest.h"

namespace Zemra::Zarar::Helpers {

/// Follows the download of one quiz-block document, and hands its blocks to their references.
class QuizBlockDownloader : public Object {
    PLAIN_OBJECT(QuizBlockDownloader, Object)

public:
    using FailureHandler = Delegate<void(std::exception_ptr)>;

    /// Calls exactly one of the two handlers: before it returns, when there is no request or it has ended already.
    void Init(IEngine& engine, Ptr<ILoadRequest> request, QuizBlockDownloadHelper::References quizBlockReferences,
              Callback finishedDownloading, FailureHandler downloadingFailed);

    bool IsDownloading() const { return static_cast<bool>(_request); }
    /// Whether the document on its way is for this reference.
    bool IsDownloadingFor(const ViewModels::QuizBlockReference& reference) const;

private:
    void OnDownloadEnded(ILoadRequest& request);
    void Process(ILoadRequest& request);

    Weak<IEngine> _engine;
    Ref<ILoadRequest> _request;
    QuizBlockDownloadHelper::References _quizBlockReferences;
    Callback _finishedDownloading;
    FailureHandler _downloadingFailed;
};

} // namespace Zemra::Zarar::Helpers
