#pragma once

#include "kit/Kit.h"
#include "kit/async/Task.h"

namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction {

/// The distinct texts of a simulation in the order first seen, gathered while its documents arrive.
class TranslatableStringStorage {
public:
    void ProcessXml(std::string_view xml);
    void AddStrings(const std::vector<std::string>& texts);
    /// The texts of the player's own labels; the same as `AddStrings`.
    void ProcessPlatformStrings(const std::vector<std::string>& texts) { AddStrings(texts); }

    void FinishedProcessingEngineXml() { Finish("FinishedProcessingEngineXml", _engineProcessed); }
    void FinishedProcessingExternalXmls() { Finish("FinishedProcessingExternalXmls", _externalXmlsProcessed); }
    void FinishedProcessingQuizBlocks() { Finish("FinishedProcessingQuizBlocks", _quizBlocksProcessed); }
    /// Ends once all three have been reported.
    Task<> GetStringsExtractionCompletion() const { return _completion.GetTask(); }

    std::vector<std::string> GetStringsForTranslation() const { return _stringsToTranslate.ToVector(); }
    /// Forgets only the texts.
    void Clear() { _stringsToTranslate.Clear(); }

private:
    void Finish(std::string_view report, bool& isProcessed);

    OrderedSet<std::string> _stringsToTranslate;
    TaskSource<> _completion;
    bool _engineProcessed = false;
    bool _externalXmlsProcessed = false;
    bool _quizBlocksProcessed = false;
};

} // namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction
