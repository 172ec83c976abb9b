#pragma once

#include "content/documents/QuizBlockDownloadHelper.h"

namespace Zemra::Zarar::Helpers {
class QuizBlockDownloader;
}

namespace Zemra::Zarar::Interfaces {
class ILoadRequest;
}

namespace Zemra::Zarar::Services {

/// Downloads quiz blocks: first from the server, and then from the simulation's files for the references that are
/// still without one. After a failure it never completes, so whoever waits must watch for the failure too.
class QuizBlockLoader : public Object, public Builder::Interfaces::IQuizBlockLoader {
    PLAIN_OBJECT(QuizBlockLoader, Object)

public:
    void Init(IEngine& engine);

    bool IsLoading() const { return _isLoading; }

    /// The reference is activated once it has its block.
    void GetQuizBlocks(ViewModels::QuizBlockReference& reference) override;
    void LoadQuizBlocks() override;

private:
    using References = Helpers::QuizBlockDownloadHelper::References;

    Routine Load();
    References GetReferencesToLoad() const;
    void LoadExternalQuizBlockPaths();
    void BeginPhase(int downloadCount);
    void Download(Ptr<Interfaces::ILoadRequest> request, References references, const Callback& followUp);
    void CompleteLoading();
    void LoadQuizBlocksFailed(const std::exception_ptr& failure);

    Weak<IEngine> _engine;
    std::vector<Ref<Helpers::QuizBlockDownloader>> _downloaders;
    int _allQuizGroupCount = 0;
    int _loadedQuizGroupCount = 0;
    bool _isLoading = false;
};

} // namespace Zemra::Zarar::Services
