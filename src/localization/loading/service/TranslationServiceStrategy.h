#pragma once

#include "localization/extraction/TranslatableStringStorage.h"
#include "localization/loading/ILocalizationLoadingStrategy.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading {

/// Collects the English texts of the documents, and has the translation service translate exactly those.
class TranslationServiceStrategy : public Object, public ILocalizationLoadingStrategy {
    PLAIN_OBJECT(TranslationServiceStrategy, Object)

public:
    void ProcessXml(std::string_view xml) override { _storage.ProcessXml(xml); }
    void FinishedProcessingEngineXml() override { _storage.FinishedProcessingEngineXml(); }
    void FinishedProcessingExternalXmls() override { _storage.FinishedProcessingExternalXmls(); }
    void FinishedProcessingQuizBlocks() override { _storage.FinishedProcessingQuizBlocks(); }

    /// Waits for all three kinds of document, and fails when the quiz blocks do.
    Task<> LoadLocalizations(IEngine& engine, Interfaces::ISetup& setup, Kelvo::RuntimePlatform platform) override;

private:
    Task<> Translate(Weak<IEngine> engine, Weak<Interfaces::ISetup> setup);
    Routine AwaitDocuments(Weak<IEngine> engine);

    StringExtraction::TranslatableStringStorage _storage;
};

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading
