/*
 * Loads quiz blocks in phases, each with a number of downloads to wait for. LoadQuizBlocks starts
 * the routine Load, which fetches the server's document; when that has been processed, a second
 * phase fetches the files named by the references still without a block. GetQuizBlocks starts a
 * phase of one download for a learning goal. The phases share the counters, the loading flags and
 * the stored exception, so BeginPhase has to come before the downloads it counts.
 */
#include "content/documents/QuizBlockLoader.h"

#include "content/documents/QuizBlockDownloader.h"
#include "engine/IEngine.h"
#include "foundation/files/ILoaderHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "foundation/scheduling/EnumeratorExtensions.h"
#include "localization/loading/ILocalizationLoadingStrategy.h"
#include "net/queue/ILoadController.h"
#include "settings/apis/Interfaces.h"
#include "settings/server/IServer.h"
#include "viewmodels/progression/quizzes/QuizBlockReferenceCollection.h"

namespace Zemra::Zarar::Services {

void QuizBlockLoader::Init(IEngine& engine) {
    _engine = engine;
}

// Load runs as a coroutine, so what it throws cannot reach this caller and goes to
// LoadQuizBlocksFailed instead.
void QuizBlockLoader::LoadQuizBlocks() {
    const auto onFailure = [this](const std::exception_ptr& failure) { LoadQuizBlocksFailed(failure); };
    _engine->StartCoroutine(Helpers::Extensions::EnumeratorExtensions::BreakOnException(Load(), onFailure));
}

Routine QuizBlockLoader::Load() {
    // Waits for a phase that is already running. A failed phase leaves _isLoading set, so without
    // the check for an exception this loop would never end.
    while (_isLoading) {
        if (_loadingException) {
            co_return;
        }
        co_yield NextFrame;
    }
    References references = GetReferencesToLoad();
    // With nothing to fetch, loading counts as complete straight away.
    if (references.empty()) {
        CompleteLoading();
        co_return;
    }
    BeginPhase(1);
    Download(_engine->GetServer()->GetQuizBlock().GetVuZQuizBlock(), std::move(references),
             {this, &QuizBlockLoader::LoadExternalQuizBlockPaths});
}

/// The block of a learning goal is fetched only when it is started.
QuizBlockLoader::References QuizBlockLoader::GetReferencesToLoad() const {
    References references = Helpers::QuizBlockDownloadHelper::GetUnloadedReferences(*_engine);
    std::erase_if(references, [](const auto& reference) { return !reference->GetLearningGoal().empty(); });
    return references;
}

// Runs as the follow-up of the server's download, so the references are collected anew and those
// just served are no longer among them. Grouping by path means that a file named by several
// references is downloaded once.
void QuizBlockLoader::LoadExternalQuizBlockPaths() {
    OrderedMap<std::string, References> referencesByPath;
    for (const auto& reference : GetReferencesToLoad()) {
        if (const std::string path = reference->GetExternalQuizBlockPath(); !path.empty()) {
            referencesByPath[path].push_back(reference);
        }
    }
    // The download from the server, which this follows, has yet to be counted.
    BeginPhase(referencesByPath.GetCount() + 1);
    // With two paths the total is three: both files and the server's download, which is counted on
    // return from here. Even if both files end inside this loop, the count is only two, and
    // loading is not completed early.
    for (const auto& [path, references] : referencesByPath) {
        const std::string url = _engine->GetLoaderHelper()->GeneratePath(path);
        Download(_engine->GetLoadController()->Add(url, true, false), references, nullptr);
    }
}

void QuizBlockLoader::GetQuizBlocks(ViewModels::QuizBlockReference& reference) {
    // Set before the checks below, so it also changes when the block is already there.
    LastActivatedLearningGoal = reference.GetLearningGoal();
    // A block fetched once stays: its quizzes hold their ids, so that a second copy could never load. One on its
    // way activates the reference when it comes.
    if (reference.GetQuizBlock()) {
        reference.Activate();
        return;
    }
    if (std::ranges::any_of(_downloaders,
                            [&](const auto& downloader) { return downloader->IsDownloadingFor(reference); })) {
        return;
    }
    BeginPhase(1);
    // Passing exactly one reference lets a single block in the answer take over that reference's
    // id. Activation is the follow-up, so it runs after the block has been handed over.
    Download(_engine->GetServer()->GetQuizBlock().GetLearningGoalQuizBlock(LastActivatedLearningGoal), {reference},
             {&reference, &ViewModels::QuizBlockReference::Activate});
}

// Must be called before the phase's first Download, because a download can end, and be counted,
// before that call returns. An exception from an earlier phase is forgotten here.
void QuizBlockLoader::BeginPhase(int downloadCount) {
    _allQuizGroupCount = downloadCount;
    _loadedQuizGroupCount = 0;
    _isLoading = true;
    _isLoadComplete = false;
    _loadingException = nullptr;
    std::erase_if(_downloaders, [](const auto& downloader) { return !downloader->IsDownloading(); });
}

void QuizBlockLoader::Download(Ptr<ILoadRequest> request, References references, const Callback& followUp) {
    // The follow-up runs before the count, since it may begin a new phase with a new total; this
    // download is then counted in that one. The callback is captured by value because it is needed
    // after Download has returned.
    const Callback finished{this, [this, followUp] {
                                followUp();
                                if (++_loadedQuizGroupCount >= _allQuizGroupCount) {
                                    CompleteLoading();
                                }
                            }};
    // A failure is only stored and not counted. If one of three downloads fails, the count stops
    // at two and the phase is never completed.
    const Helpers::QuizBlockDownloader::FailureHandler failed{
        this, [this](const std::exception_ptr& failure) { _loadingException = failure; }};
    _downloaders.push_back(
        Make<Helpers::QuizBlockDownloader>(*_engine, request, std::move(references), finished, failed));
}

void QuizBlockLoader::CompleteLoading() {
    _isLoading = false;
    _isLoadComplete = true;
    // The flags are set by now, so the strategy is told of a state that others can already see.
    // There may be no strategy.
    if (const auto strategy = _engine->GetLocalizationLoadingStrategy()) {
        strategy->FinishedProcessingQuizBlocks();
    }
}

// Takes what is thrown out of Load itself; failed downloads are stored by the handler made in
// Download.
void QuizBlockLoader::LoadQuizBlocksFailed(const std::exception_ptr& failure) {
    DebugHelper::LogError(LogCategory::General,
                          Format("QuizBlockLoader LoadQuizBlocksFailed due to [{0}].", ExceptionOf(failure).what()),
                          failure);
    _loadingException = failure;
}

} // namespace Zemra::Zarar::Services
