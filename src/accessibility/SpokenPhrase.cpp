/*
 * Puts a spoken sentence together and translates it piece by piece, unless the whole has a
 * translation of its own; then the whole is returned as built, not yet localized.
 */
#include "accessibility/SpokenPhrase.h"

#include "foundation/text/StringExtensions.h"
#include "kit/text/Format.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Accessibility::SpokenPhrase {

using Helpers::Extensions::StringExtensions::Localize;

namespace {

/// The lookup forgives spaces at the ends, which are no translation.
bool HasATranslation(const std::string& text) {
    const std::string bare = Text::Trim(text);
    // A text that comes back from the lookup unchanged counts as having no translation, and so
    // does a blank one.
    return !bare.empty() && Text::Trim(Localize(text)) != bare;
}

} // namespace

std::string Translated(std::string_view format, const std::string& argument) {
    std::string whole = Format(format, argument);
    if (HasATranslation(whole)) {
        return whole;
    }
    return Format(Localize(format), Localize(argument));
}

std::string Joined(std::initializer_list<std::string> pieces) {
    std::string whole;
    for (const std::string& piece : pieces) {
        // A blank piece is dropped along with its space, so "Clicked", "" and "Beaker" give
        // "Clicked Beaker".
        if (!Text::Trim(piece).empty()) {
            whole += (whole.empty() ? "" : " ") + piece;
        }
    }
    if (HasATranslation(whole)) {
        return whole;
    }
    std::string translated;
    for (const std::string& piece : pieces) {
        if (!Text::Trim(piece).empty()) {
            translated += (translated.empty() ? "" : " ") + Localize(piece);
        }
    }
    return translated;
}

} // namespace Zemra::Zarar::Accessibility::SpokenPhrase
