/*
 * Scans a parameter list for its top-level commas, slices the text between them, and reads a piece
 * as a name and a value. The slices are views into the caller's text, so that text must outlive
 * them. Unbalanced apostrophes or braces do not stop the cut; they come back as flags beside the
 * pieces.
 */
#include "migration/markup/ParameterText.h"

#include "kit/Kit.h"
#include "kit/text/Text.h"
#include "migration/Diagnostics.h"

namespace Zemra::Zarar::Converter::ParameterText {

Separators GetSeparatorIndices(std::string_view text, Grammar grammar) {
    Separators separators;
    int depth = 0;
    bool isQuoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char character = text[i];
        // With all braces counted, "a,{b,c}" yields only index 1, since the second comma is met at
        // depth 1.
        if (character == ',' && depth == 0 && !isQuoted) {
            separators.Indices.push_back(i);
        } else if (character == '\'' && (i == 0 ? grammar.LeadingApostropheQuotes : text[i - 1] != '\\')) {
            // An apostrophe after a backslash does not toggle; at index 0 there is no character
            // before it, so the grammar decides.
            isQuoted = !isQuoted;
        } else if (character == '{' || character == '}') {
            if (grammar.CountedBraces == Braces::All || (grammar.CountedBraces == Braces::Unquoted && !isQuoted)) {
                depth += character == '{' ? 1 : -1;
            }
        }
    }
    separators.AreApostrophesBalanced = !isQuoted;
    separators.AreBracesBalanced = depth == 0;
    return separators;
}

std::vector<std::string_view> SplitParametersText(std::string_view text, const std::vector<size_t>& separatorIndices) {
    std::vector<std::string_view> pieces;
    pieces.reserve(separatorIndices.size() + 1);
    size_t start = 0;
    for (const size_t separator : separatorIndices) {
        pieces.push_back(text.substr(start, separator - start));
        start = separator + 1;
    }
    // The tail has no separator after it. After a trailing comma, start equals the size, which
    // substr accepts and answers with an empty view.
    pieces.push_back(text.substr(start));
    return pieces;
}

Pieces Split(std::string_view text, Grammar grammar) {
    const Separators separators = GetSeparatorIndices(text, grammar);
    return {.Texts = SplitParametersText(text, separators.Indices),
            .AreApostrophesBalanced = separators.AreApostrophesBalanced,
            .AreBracesBalanced = separators.AreBracesBalanced};
}

Parameter GetParameter(std::string_view piece, const std::optional<std::string>& defaultParameterName) {
    // The first equals sign divides the piece, so a value may hold more of them: "a=b=c" gives "a"
    // and "b=c".
    const size_t equals = piece.find('=');
    if (equals != std::string_view::npos) {
        return {Text::Trim(piece.substr(0, equals)),
                Text::Replace(Text::TrimView(piece.substr(equals + 1)), "\\'", "'")};
    }
    if (!defaultParameterName) {
        // Fail must not return, because the optional is dereferenced next.
        Fail("The extension has no default parameter to take the value: " + std::string(piece));
    }
    return {*defaultParameterName, Text::Trim(piece)};
}

} // namespace Zemra::Zarar::Converter::ParameterText
