/*
 * Gathers the texts to translate and ends a task once three kinds of source are complete. Each
 * report sets its own flag through `Finish`, and the one that finds all three set ends the task,
 * so reports may come in whatever order.
 */
#include "localization/extraction/TranslatableStringStorage.h"

#include "foundation/logging/DebugHelper.h"
#include "localization/extraction/StringExtractors.h"

namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction {

void TranslatableStringStorage::ProcessXml(std::string_view xml) {
    AddStrings(XmlStringExtractor::GetStringsToTranslate(xml));
}

void TranslatableStringStorage::AddStrings(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        _stringsToTranslate.Add(text);
    }
}

void TranslatableStringStorage::Finish(std::string_view report, bool& isProcessed) {
    DebugHelper::Log(LogCategory::Platform, report);
    isProcessed = true;
    // A report repeated before the other kinds are in only sets its flag again; one repeated after
    // the end reaches `SetResult` again and gets the warning.
    if (_engineProcessed && _externalXmlsProcessed && _quizBlocksProcessed && !_completion.SetResult()) {
        DebugHelper::LogWarning(LogCategory::Platform,
                                "WARNING! CheckIfAllFilesHaveBeenProcessed called multiple times!");
    }
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::StringExtraction
