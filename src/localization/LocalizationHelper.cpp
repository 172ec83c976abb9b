/*
 * Looks up the translation of an English text and answers questions about language codes, URLs and
 * label layout. Loading fills one table through SetLocalization; a lookup then takes the
 * simulation's translation, else the common one, else the text itself. A LocalizationHelper may
 * own a second helper whose table maps texts to platform phrases; its result becomes the key for
 * the main lookup, and SetLanguageCode passes the language on to it. The default helper is global
 * state, shared with ILocalizer. Right-to-left text passes through UpdateUILabelText, which
 * depends on the flag that SetLanguageCode computes.
 */
#include "localization/LocalizationHelper.h"

#include "foundation/logging/DebugHelper.h"
#include "foundation/logging/StringBatchingTimer.h"
#include "kit/text/Culture.h"
#include "kit/text/Text.h"
#include "localization/LanguageCodes.h"
#include "localization/rtl/RightToLeftText.h"
#include "platform/widgets/graphics/UILabel.h"

namespace Zemra::Zarar::Helpers {

namespace {

constexpr std::string_view SourceLanguage = "en_US";
constexpr int SimulationCodeLength = 3;
constexpr float MissingTranslationsFlushSeconds = 5000;
constexpr int MissingTranslationsBatchLength = 16000;

// Each language with the region that stands for it, read in both directions. Norwegian is the odd
// pair: "no" leads to "nb_NO", and "nb_NO" leads back to "no".
constexpr std::pair<std::string_view, std::string_view> NeutralToSpecificLanguageCodes[] = {
    {"ar", "ar_SA"}, {"da", "da_DK"}, {"de", "de_DE"}, {"en", "en_US"}, {"es", "es_ES"},
    {"fi", "fi_FI"}, {"fr", "fr_FR"}, {"ja", "ja_JP"}, {"ko", "ko_KR"}, {"no", "nb_NO"},
    {"pt", "pt_PT"}, {"ru", "ru_RU"}, {"sv", "sv_SE"}, {"zh", "zh_CN"}};
constexpr std::string_view UnicodeLanguageCodes[] = {"ar", "ja", "ko", "zh"};

struct DefaultLocalizationHelper {
    Ref<LocalizationHelper> Instance;
};

std::string_view WithoutTrailingBlanks(std::string_view text) {
    // For blanks only, or no text, the search gives npos; npos + 1 wraps to 0 and the result is
    // empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// As the table spells it.
std::optional<std::string_view> FindLanguageCode(std::string_view code) {
    const auto codes = GetLanguageCodes();
    const auto found = std::ranges::find_if(codes, [&](auto known) { return Text::EqualsIgnoreCase(known, code); });
    return found == codes.end() ? std::nullopt : std::optional(*found);
}

} // namespace

std::string LocalizationHelperBase::CleanupString(std::string_view text) {
    return std::string(WithoutTrailingBlanks(text));
}

std::string LocalizationHelperBase::GetLocalizedString(std::string_view originalString) {
    if (IsDisabled) {
        return std::string(originalString);
    }
    const std::string_view text = WithoutTrailingBlanks(originalString);
    if (text.empty()) {
        return {};
    }
    // Find is used rather than [], which would add an empty entry for each unknown text and make
    // HasTranslations true.
    if (const Translations* found = _lookup.Find(text); found && (found->Simulation || found->Common)) {
        return found->Simulation ? *found->Simulation : *found->Common;
    }
    if (_batchingLogger) {
        _batchingLogger->QueueMessageLine(Format("Failed to find localized string for: {0}", text));
    }
    return std::string(text);
}

void LocalizationHelperBase::SetLocalization(std::string_view firstPart, std::string secondPart,
                                             std::string_view projectSlug) {
    // A project whose name begins with "Engine_", or has three UTF-16 units after trimming, such
    // as " ABC ", is a simulation's; "Common" has six and goes to the common translations.
    if (projectSlug.starts_with(SimulationCheck) ||
        Text::Utf16Length(Text::TrimView(projectSlug)) == SimulationCodeLength) {
        SetSimulationLocalization(firstPart, std::move(secondPart), projectSlug);
    } else {
        SetCommonTranslation(firstPart, std::move(secondPart));
    }
}

void LocalizationHelperBase::SetSimulationLocalization(std::string_view first, std::string second,
                                                       std::string_view simulation) {
    std::optional<std::string>& stored = _lookup[WithoutTrailingBlanks(first)].Simulation;
    if (!stored) {
        stored = std::move(second);
        return;
    }
    const char* message = stored == second ? "You have provided the exact same localization more than once for: "
                                             "\"{0}\", please check localization file: {1}"
                                           : "You have provided more than one localization for: \"{0}\", please "
                                             "check localization file: {1}";
    DebugHelper::LogWarning(LogCategory::Translation, Format(message, first, simulation));
}

void LocalizationHelperBase::SetCommonTranslation(std::string_view first, std::string second) {
    _lookup[first].Common = std::move(second);
}

void LocalizationHelperBase::ResetSimulationTranslations() {
    OrderedMap<std::string, Translations> common;
    // Common translations move into a new table, so a text that had only a simulation translation
    // loses its entry as well, and HasTranslations turns false when no common one is left.
    for (auto& [text, translations] : _lookup) {
        if (translations.Common) {
            common[text].Common = std::move(translations.Common);
        }
    }
    _lookup = std::move(common);
}

void LocalizationHelperBase::EnableLoggingMissingTranslations() {
    if (!_batchingLogger) {
        _batchingLogger = Make<StringBatchingTimer>(&DebugHelper::LogWarning, MissingTranslationsFlushSeconds,
                                                    MissingTranslationsBatchLength);
    }
}

void LocalizationHelper::Init(std::string_view languageCode, bool createPlatformPhraseHelper) {
    SetLanguageCode(languageCode);
    if (createPlatformPhraseHelper) {
        // The inner helper is made with false, so it builds no phrase helper of its own and does
        // not take the default's place.
        PlatformPhraseHelper = Make<LocalizationHelper>(languageCode, false);
        SetDefault(this);
    }
}

Ptr<LocalizationHelper> LocalizationHelper::GetDefault() {
    return Global<DefaultLocalizationHelper>().Instance;
}

void LocalizationHelper::SetDefault(Ptr<LocalizationHelper> helper) {
    Global<DefaultLocalizationHelper>().Instance = helper;
    ILocalizer::SetDefault(helper);
}

std::string LocalizationHelper::GetNeutralLanguageCode(std::string_view language) {
    // A neutral code matches in any case and comes back as it was spelled, so "DE" gives "DE"; a
    // region must match exactly. "de_AT" is in no pair and gives an empty string.
    for (const auto& [neutral, specific] : NeutralToSpecificLanguageCodes) {
        if (Text::EqualsIgnoreCase(neutral, language)) {
            return std::string(language);
        }
        if (specific == language) {
            return std::string(neutral);
        }
    }
    return {};
}

bool LocalizationHelper::IsUnicodeLanguage(std::string_view neutralCode) {
    return std::ranges::count(UnicodeLanguageCodes, neutralCode) > 0;
}

std::string LocalizationHelper::GetLocalizedFontPath(std::string_view fontPath, std::string_view language) {
    const std::string neutral = GetNeutralLanguageCode(language);
    // "Fonts/Main" becomes "Fonts/Main.ja" for "ja_JP" and stays as it is for "de_DE"; an empty
    // path stays empty.
    return std::string(fontPath) + (!fontPath.empty() && IsUnicodeLanguage(neutral) ? "." + neutral : "");
}

const Culture& LocalizationHelper::GetDefaultSpecificCulture(std::string_view languageCode) {
    if (!FindLanguageCode(languageCode)) {
        throw Exception("Trying to get default specific culture for non existing language code: {0}.", languageCode);
    }
    // After "no" has become "nb_NO" no later pair can match, so the loop needs no break. A code
    // that is no pair's neutral one, such as "it" or "de_AT", goes on unchanged.
    for (const auto& [neutral, specific] : NeutralToSpecificLanguageCodes) {
        if (Text::EqualsIgnoreCase(neutral, languageCode)) {
            languageCode = specific;
        }
    }
    return Culture::Get(Text::Replace(languageCode, "_", "-"));
}

bool LocalizationHelper::IsCurrentLanguageRtl() const {
    return _isRtl;
}

std::optional<std::string> LocalizationHelper::TryGetGeneralLanguageCode(std::string_view languageCode) {
    const auto code = FindLanguageCode(languageCode);
    if (!code || !Text::Contains(*code, '_')) {
        return std::nullopt;
    }
    // Cut at the first underscore, so "az_Cyrl_AZ" gives "az", without the script.
    return std::string(code->substr(0, code->find('_')));
}

std::optional<LocalizationHelper::LocalizedUrl> LocalizationHelper::TryTrimLanguageCode(std::string_view url) {
    const std::string_view slash = url.ends_with('/') ? "/" : "";
    const std::string_view body = url.substr(0, url.size() - slash.size());
    const size_t hyphen = body.rfind('-');
    // The npos test has to come before the lookup: npos + 1 is 0, so a URL without a hyphen would
    // be looked up whole, and "de_DE" would count as a suffix. The length test keeps a bare "-de"
    // from being cut to nothing.
    if (url.size() <= 3 || hyphen == std::string_view::npos || !FindLanguageCode(body.substr(hyphen + 1))) {
        return std::nullopt;
    }
    return LocalizedUrl{std::string(body.substr(0, hyphen)).append(slash), std::string(body.substr(hyphen + 1))};
}

std::string LocalizationHelper::TrimLanguageCode(std::string_view url) {
    const auto parts = TryTrimLanguageCode(url);
    return parts ? parts->TrimmedUrl : std::string(url);
}

std::string LocalizationHelper::ExtractLanguageCode(std::string_view url) {
    return TryTrimLanguageCode(url).value_or(LocalizedUrl()).LanguageCode;
}

void LocalizationHelper::SetLanguageCode(std::string_view newValue) {
    if (newValue.empty() || newValue == _languageCode) {
        return;
    }
    _languageCode = newValue;
    // Every text that a label is given asks, so the known codes are searched once for each language.
    _isRtl = IsRtlLanguage(_languageCode) || IsRtlLanguage(TryGetGeneralLanguageCode(_languageCode).value_or(""));
    if (PlatformPhraseHelper) {
        PlatformPhraseHelper->SetLanguageCode(newValue);
    }
}

std::string LocalizationHelper::GetLocalizedString(std::string_view originalString) {
    // With a phrase of "tap" for "click", the table is asked for "tap", so translations are keyed
    // by the phrase. When translation is disabled, the phrase itself is returned.
    return Super::GetLocalizedString(GetPlatformPhrase(originalString));
}

std::string LocalizationHelper::GetPlatformPhrase(std::string_view text) {
    return PlatformPhraseHelper ? PlatformPhraseHelper->GetLocalizedString(text) : std::string(text);
}

std::string LocalizationHelper::LocalizeUrl(std::string_view url) const {
    // An old suffix goes first, so "page-de_DE" becomes "page-fr_FR" under "fr_FR" rather than
    // gaining a second suffix.
    const std::string trimmed = TrimLanguageCode(url);
    const std::string suffix = "-" + _languageCode;
    return trimmed.empty() || _languageCode == SourceLanguage || trimmed.ends_with(suffix) ? trimmed : trimmed + suffix;
}

std::string LocalizationHelper::UpdateUILabelText(std::string_view text, Ptr<Kelvo::UILabel> label) const {
    // Text without multibyte characters needs no shaping or reordering and is returned as it is,
    // with the label's alignment untouched.
    if (!IsCurrentLanguageRtl() || !Extensions::StringExtensions::ContainsMultibyteCharacters(text)) {
        return std::string(text);
    }
    if (!label) {
        // Without a label there is nothing to measure lines with, so the text's whole length in
        // UTF-16 units is passed in place of the fit test.
        return RightToLeftText::FixRtl(text, Text::Utf16Length(text));
    }
    using enum Kelvo::TextAlignment;
    if (label->GetAlignment() == Automatic || label->GetAlignment() == Justified) {
        label->SetAlignment(Right);
    }
    // The label measures each line as it will draw it, in shaped letters, in the order of display and at the size
    // that it draws them at: a label that shrinks its content would otherwise shrink lines broken at its full size.
    return label->BreakIntoLines(
        [text](const Kelvo::UILabel::LineFits& fits) { return RightToLeftText::FixRtl(text, fits); });
}

std::string LocalizationHelper::AppendUILabelText(std::string_view text, Kelvo::UILabel& label) const {
    return UpdateUILabelText(label.GetText() + std::string(text), label);
}

} // namespace Zemra::Zarar::Helpers
