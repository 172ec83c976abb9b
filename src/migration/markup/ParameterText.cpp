#include "migration/markup/ParameterText.h"

#include "kit/Kit.h"
#include "kit/text/Text.h"
#include "migration/Diagnostics.h"

namespace Zemra::Zarar::Converter::ParameterText {

Pieces Split(std::string_view text, Grammar grammar) {
    Pieces pieces;
    int depth = 0;
    bool isQuoted = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        if (character == ',' && depth == 0 && !isQuoted) {
            pieces.Texts.push_back(text.substr(start, i - start));
            start = i + 1;
        } else if (character == '\'' && (i == 0 ? grammar.LeadingApostropheQuotes : text[i - 1] != '\\')) {
            isQuoted = !isQuoted;
        } else if (character == '{' || character == '}') {
            if (grammar.CountedBraces == Braces::All || (grammar.CountedBraces == Braces::Unquoted && !isQuoted)) {
                depth += character == '{' ? 1 : -1;
            }
        }
    }
    pieces.Texts.push_back(text.substr(start));
    pieces.AreApostrophesBalanced = !isQuoted;
    pieces.AreBracesBalanced = depth == 0;
    return pieces;
}

Parameter GetParameter(std::string_view piece, const std::optional<std::string>& defaultParameterName) {
    const size_t equals = piece.find('=');
    if (equals != std::string_view::npos) {
        return {Text::Trim(piece.substr(0, equals)),
                Text::Replace(Text::TrimView(piece.substr(equals + 1)), "\\'", "'")};
    }
    if (!defaultParameterName) {
        Fail("The extension has no default parameter to take the value: " + std::string(piece));
    }
    return {*defaultParameterName, Text::Trim(piece)};
}

} // namespace Zemra::Zarar::Converter::ParameterText
