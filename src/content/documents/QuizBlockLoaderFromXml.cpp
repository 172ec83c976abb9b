/*
 * Gives the references their quiz blocks from a text held in memory, with no download;
 * LoadQuizBlocks does all its work before it returns.
 */
#include "content/documents/QuizBlockLoaderFromXml.h"

#include "content/documents/QuizBlockDownloadHelper.h"
#include "engine/IEngine.h"

namespace Zemra::Zarar::Services {

void QuizBlockLoaderFromXml::Init(IEngine& engine, std::string quizBlockXml) {
    _engine = engine;
    _quizBlockXml = std::move(quizBlockXml);
}

void QuizBlockLoaderFromXml::GetQuizBlocks(ViewModels::QuizBlockReference& /*reference*/) {
    throw NotSupportedException("The quiz block of a learning goal cannot be loaded from a given document.");
}

void QuizBlockLoaderFromXml::LoadQuizBlocks() {
    if (const auto references = Helpers::QuizBlockDownloadHelper::GetUnloadedReferences(*_engine);
        !references.empty()) {
        Helpers::QuizBlockDownloadHelper::FinishLoadQuizBlocks(*_engine, references, _quizBlockXml, "");
    }
    // Reached only if nothing was thrown, and also when no reference needed a block.
    _isLoadComplete = true;
}

} // namespace Zemra::Zarar::Services
