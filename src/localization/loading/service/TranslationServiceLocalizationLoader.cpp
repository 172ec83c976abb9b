/*
 * Translates a set of English texts through the service and stores the results in the localization
 * helper. The escaped form of each text is both what is sent and the key by which an answer finds
 * its way back to the English original. LoadLocalizations builds that map, awaits the service and
 * lets Inject store the entries, then reports whether anything stayed untranslated.
 */
#include "localization/loading/service/TranslationServiceLocalizationLoader.h"

#include "foundation/environment/KelvoHelper.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"
#include "localization/LocalizationHelper.h"
#include "localization/loading/service/EscapeSymbolUtility.h"

namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::TranslationServiceLocalizationLoader {

namespace {

using EscapedToOriginal = OrderedMap<std::string, std::string>;

EscapedToOriginal EscapeAll(const std::vector<std::string>& texts) {
    EscapedToOriginal originals;
    for (const std::string& text : texts) {
        // The escaped forms must differ, not just the texts: "<b>a</b> <b>c</b>" and
        // "<b>a</b><b>c</b>" collide, because escaping drops the blank between the tags.
        if (!originals.TryAdd(EscapeSymbolUtility::Escape(text), text)) {
            throw ArgumentException("The text [{0}] would be sent for translation twice.", text);
        }
    }
    return originals;
}

/// Tells whether every entry was in a language that was asked for.
bool Inject(const ResponseData& response, const RequestData& request, const EscapedToOriginal& originals,
            Helpers::LocalizationHelper& localizationHelper) {
    const int total = static_cast<int>(response.Translations.size());
    DebugHelper::LogFormat(LogCategory::Platform, "Start injecting localizations, [{0}] entries", total);
    int translated = 0;
    for (const ResponseTranslationData& entry : response.Translations) {
        // The source must match a sent key exactly, in its escaped form. A miss throws, and
        // entries stored before it stay stored.
        const std::string* english = originals.Find(entry.Source);
        if (!english) {
            throw KeyNotFoundException("The text [{0}] was not sent for translation.", entry.Source);
        }
        // Stored before the language is looked at, so an entry that counts as not translated is
        // set as well.
        localizationHelper.SetLocalization(*english, EscapeSymbolUtility::Unescape(entry.Target), request.Slug);
        const auto isItsLanguage = [&](const std::string& code) {
            return Text::EqualsIgnoreCase(code, entry.Language);
        };
        // Case is ignored, but the whole code must match: "de_de" counts for "de_DE", "de" does
        // not. Of three entries with one lacking a language, two count and the result is false.
        if (!entry.Language.empty() && std::ranges::any_of(request.TargetLanguage, isItsLanguage)) {
            ++translated;
        }
    }
    DebugHelper::LogFormat(LogCategory::Platform,
                           "Finished injecting localizations, translated [{0}], not translated [{1}]", translated,
                           total - translated);
    return translated == total;
}

} // namespace

Task<> LoadLocalizations(Ref<ITranslationService> service, Ref<Helpers::LocalizationHelper> localizationHelper,
                         std::vector<std::string> targetLanguages, std::string projectSlug,
                         std::vector<std::string> texts) {
    // Done ahead of the slug check, so device phrases are off even when the simulation stays
    // untranslated.
    if (localizationHelper->PlatformPhraseHelper) {
        localizationHelper->PlatformPhraseHelper->IsDisabled = true;
    }
    if (projectSlug.empty()) {
        DebugHelper::Log(LogCategory::Translation,
                         "Project slug has not been specified in Engine XML so the simulation remains untranslated.");
        DebugHelper::Log(LogCategory::Translation, "Simulation is not proofread.");
        co_return;
    }

    // Escaping comes before the request, so a malformed or repeated text fails the task with
    // nothing sent.
    const EscapedToOriginal originals = EscapeAll(texts);
    const std::string version =
        Helpers::Extensions::StringExtensions::GetStrongVersion(Helpers::KelvoHelper::GetVersion());
    // The languages and the slug are moved in here, so later code must read them from the request.
    // The service receives its own copy, which leaves this one whole for Inject.
    const RequestData request{.Text = originals.GetKeys(),
                              .SourceLanguage = "en",
                              .TargetLanguage = std::move(targetLanguages),
                              .Slug = std::move(projectSlug),
                              .SimulationReleaseId = std::nullopt,
                              .SimulationPlayerVersionNumber = version};
    const std::optional<ResponseData> response = co_await service->LoadTranslationData(request);
    // Without a response Inject is skipped. Neither case ends the task: the warning is logged, and
    // the logging of missing translations is still switched on afterwards.
    if (!response || !Inject(*response, request, originals, *localizationHelper)) {
        constexpr std::string_view Warning = "WARNING! The simulation is not fully translated!";
        DebugHelper::Log(LogCategory::Translation, Warning);
        DebugHelper::LogWarning(LogCategory::Translation, Warning);
    }
    localizationHelper->EnableLoggingMissingTranslations();
}

} // namespace Zemra::Zarar::Core::LocalizationLoading::ServiceBasedLoading::TranslationServiceLocalizationLoader
