/*
 * Builds cultures from ICU's locale data and keeps each result for the life of the process. Find
 * normalizes the code, then looks it up or loads it under a lock; Get adds the exception for
 * unknown names. Failed lookups are remembered too.
 */
#include "kit/text/Culture.h"

#include "kit/Exception.h"
#include "kit/text/Text.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/ures.h>

#include <map>
#include <mutex>
#include <optional>

namespace Kit {
namespace {

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string result;
    return text.toUTF8String(result);
}

std::optional<Culture> LoadCulture(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const auto locale = icu::Locale::forLanguageTag(name, status);
    const std::string language = locale.getLanguage();
    icu::UnicodeString buffer;
    // For a language it has no name for, ICU gives back the code itself as the display name, so a
    // name equal to the code means the language is unknown.
    if (U_FAILURE(status) || ToUtf8(locale.getDisplayLanguage(icu::Locale::getEnglish(), buffer)) == language) {
        return std::nullopt;
    }

    // Numbers are always written with ASCII digits, so they take the separators that go with those.
    icu::Locale numberLocale = locale;
    // Set on a copy, so that the keyword does not show up in the culture's name and display names
    // below.
    numberLocale.setKeywordValue("numbers", "latn", status);
    const icu::DecimalFormatSymbols symbols{numberLocale, status};

    Culture culture;
    // The tag is written in canonical case again: the key "pt-br" gives the name "pt-BR".
    culture.Name = locale.toLanguageTag<std::string>(status);
    culture.EnglishName = ToUtf8(locale.getDisplayName(icu::Locale::getEnglish(), buffer));
    culture.NativeName = ToUtf8(locale.getDisplayName(locale, buffer));
    culture.TwoLetterLanguageName = language;
    culture.IsRightToLeft = locale.isRightToLeft();

    // A language without data of its own would get the symbols of the device's language.
    UErrorCode dataStatus = U_ZERO_ERROR;
    // Only the status is of interest, so the bundle is closed at once. The warning tested below
    // says that ICU fell back to the default locale; the culture then keeps the invariant
    // separators and currency symbol.
    ures_close(ures_open(nullptr, language.c_str(), &dataStatus));
    if (U_SUCCESS(status) && dataStatus != U_USING_DEFAULT_WARNING) {
        culture.DecimalSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        culture.GroupSeparator = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        culture.CurrencySymbol = ToUtf8(symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol));
    }
    return culture;
}

} // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty()) {
        return &Invariant();
    }
    static std::mutex mutex;
    // Map nodes do not move on insertion and nothing is erased, so pointers handed out stay valid
    // after the lock is released.
    static std::map<std::string, std::optional<Culture>> cultures;

    // "pt_BR" and "PT-br" both become "pt-br" and share one entry.
    const std::string key = Text::Replace(Text::ToLower(name), "_", "-");
    const std::scoped_lock lock{mutex};
    auto found = cultures.find(key);
    if (found == cultures.end()) {
        found = cultures.emplace(key, LoadCulture(key)).first;
    }
    return found->second ? &*found->second : nullptr;
}

const Culture& Culture::Get(std::string_view name) {
    const Culture* culture = Find(name);
    if (!culture) {
        throw ArgumentException("Culture name {0} is not supported.", name);
    }
    return *culture;
}

} // namespace Kit
