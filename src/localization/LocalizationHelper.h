#pragma once

#include "foundation/text/StringExtensions.h"
#include "kit/Kit.h"

namespace Kelvo {
class UILabel;
}

namespace Kit {
class Culture;
}

namespace Zemra::Zarar::Helpers {

class StringBatchingTimer;

/// The translations of a run, keyed by their English text: those of the simulation, and those common to all.
class LocalizationHelperBase : public Object, public ILocalizer {
    PLAIN_OBJECT(LocalizationHelperBase, Object)

public:
    /// How the names of the simulations' translation projects begin.
    static constexpr std::string_view SimulationCheck = "Engine_";

    /// Drops trailing blanks, but no tabs or line breaks.
    static std::string CleanupString(std::string_view text);

    /// The cleaned English text where there is no translation.
    std::string GetLocalizedString(std::string_view originalString) override;

    /// The project decides whether the translation is the simulation's or a common one.
    void SetLocalization(std::string_view firstPart, std::string secondPart, std::string_view projectSlug);
    /// The first translation of a text wins.
    void SetSimulationLocalization(std::string_view first, std::string second, std::string_view simulation);
    /// The last translation of a text wins.
    void SetCommonTranslation(std::string_view first, std::string second);
    void ResetSimulationTranslations();
    void EnableLoggingMissingTranslations();
    /// Whether any text has a translation, the simulation's or a common one.
    bool HasTranslations() const { return !_lookup.IsEmpty(); }

    bool IsDisabled = false;

private:
    /// Both kinds share one table, so that reading a text takes a single lookup. The simulation's wins.
    struct Translations {
        std::optional<std::string> Simulation;
        std::optional<std::string> Common;
    };

    OrderedMap<std::string, Translations> _lookup;
    /// Only once missing translations are logged.
    Ref<StringBatchingTimer> _batchingLogger;
};

/// The translations into the current language. Before a text is translated, it is exchanged for the phrase of the
/// running platform, such as "tap" for "click".
class LocalizationHelper : public LocalizationHelperBase {
    PLAIN_OBJECT(LocalizationHelper, LocalizationHelperBase)

public:
    /// A URL taken apart at its language suffix: "wiki/page-de_DE/" is "wiki/page/" in "de_DE".
    struct LocalizedUrl {
        std::string TrimmedUrl;
        std::string LanguageCode;
    };

    /// One that has platform phrases becomes the default.
    void Init(std::string_view languageCode, bool createPlatformPhraseHelper);

    static Ptr<LocalizationHelper> GetDefault();
    static void SetDefault(Ptr<LocalizationHelper> helper);

    static bool IsRtlLanguage(std::string_view language) { return language == "ar"; }
    /// "de" for "de" and for "de_DE", its usual region; empty for other regions and for unsupported languages.
    static std::string GetNeutralLanguageCode(std::string_view language);
    /// Whether the language has fonts of its own.
    static bool IsUnicodeLanguage(std::string_view neutralCode);
    static std::string GetLocalizedFontPath(std::string_view fontPath, std::string_view language);
    static const Culture& GetDefaultSpecificCulture(std::string_view languageCode);
    /// "de" for "de_AT"; none for a code that is general already.
    static std::optional<std::string> TryGetGeneralLanguageCode(std::string_view languageCode);

    static std::optional<LocalizedUrl> TryTrimLanguageCode(std::string_view url);
    static std::string TrimLanguageCode(std::string_view url);
    static bool HasLanguageCode(std::string_view url) { return TryTrimLanguageCode(url).has_value(); }
    static std::string ExtractLanguageCode(std::string_view url);

    const std::string& GetLanguageCode() const { return _languageCode; }
    /// Ignores an empty code.
    void SetLanguageCode(std::string_view newValue);
    /// Whether the current language is written right to left: Arabic, also of a region, as the "ar_SA" that a lab's
    /// settings name.
    bool IsCurrentLanguageRtl() const;

    std::string GetLocalizedString(std::string_view originalString) override;
    std::string GetPlatformPhrase(std::string_view text);
    /// The URL with the suffix of the current language; English has none.
    std::string LocalizeUrl(std::string_view url) const;

    /// What to give a label so that it shows `text`. In a right-to-left language that is the text broken into lines
    /// and put in visual order, and a label without an alignment of its own is aligned to the right.
    std::string UpdateUILabelText(std::string_view text, Ptr<Kelvo::UILabel> label) const;
    /// The same for the label's present text followed by `text`.
    std::string AppendUILabelText(std::string_view text, Kelvo::UILabel& label) const;

    Ref<LocalizationHelper> PlatformPhraseHelper;

private:
    std::string _languageCode;
    bool _isRtl = false;
};

} // namespace Zemra::Zarar::Helpers
