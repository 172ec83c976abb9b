/*
 * Computes the lower-case form once per change of text; setting an equal text leaves the stored
 * lower-case form alone.
 */
#include "foundation/text/StringFormatter.h"

#include "kit/text/Text.h"

namespace Zemra::Zarar::Helpers {

void StringFormatter::SetOriginalString(std::optional<std::string> text) {
    if (text == _originalString) {
        return;
    }
    _lowerCaseString = text ? std::optional{Kit::Text::ToLower(*text)} : std::nullopt;
    _originalString = std::move(text);
}

} // namespace Zemra::Zarar::Helpers
