/*
 * Gathers the English texts of the platform and of the documents, then has them translated in a
 * single request. The storage fills through the processing callbacks while Translate waits, one
 * frame at a time, for it to report completion. The strategy must outlive the task, since both
 * coroutines work on its storage.
 */
#include "localization/loading/service/TranslationServiceStrategy.h"

#include "content/documents/IQuizBlockLoader.h"
#include "core/IoCContainer.h"
#include "engine/IEngine.h"
#include "foundation/scheduling/TaskHelper.h"
#include "localization/LocalizationHelper.h"
#include "localization/extraction/StringExtractors.h"
#include "localization/loading/service/TranslationServiceLocalizationLoader.h"
#include "settings/ISetup.h"
#include "settings/server/IServer.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading {

Task<> TranslationServiceStrategy::LoadLocalizations(IEngine& engine, ISetup& setup,
                                                     Kelvo::RuntimePlatform /*platform*/) {
    return Translate(engine, setup);
}

Task<> TranslationServiceStrategy::Translate(Weak<IEngine> engine, Weak<ISetup> setup) {
    // The platform's own strings join the same storage, and so travel in the same request as those
    // of the documents.
    _storage.AddStrings(StringExtraction::PlatformStringExtractor::GetStringsToTranslate());
    co_await Helpers::TaskHelper::WrapCoroutine(*engine->GetCoroutineManager(), AwaitDocuments(engine));
    // Taken only after the wait, when the documents are complete, and before Clear empties the
    // storage.
    std::vector<std::string> texts = _storage.GetStringsForTranslation();
    _storage.Clear();

    const auto requestBuilder = engine->GetIoCContainer()->GetInstance<TranslationService::RequestBuilder>();
    const auto service =
        Make<TranslationService>(setup->GetServer()->GetTranslationServiceUrl().value_or(""), requestBuilder);
    // The run has one language, so the list of targets holds one entry. With an empty project the
    // service made above is never called.
    co_await TranslationServiceLocalizationLoader::LoadLocalizations(service, engine->GetLocalizationHelper(),
                                                                     {setup->GetLanguage()},
                                                                     engine->GetTransifexProject(), std::move(texts));
}

Routine TranslationServiceStrategy::AwaitDocuments(Weak<IEngine> engine) {
    while (!_storage.GetStringsExtractionCompletion().IsCompleted()) {
        // Checked in each frame because a failed load may never complete the extraction, and the
        // loop would then not end. The rethrown exception travels through the wrapped task into
        // Translate.
        if (const std::exception_ptr failure = engine->GetQuizBlockLoader()->GetLoadingException()) {
            std::rethrow_exception(failure);
        }
        co_yield NextFrame;
    }
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading
