#pragma once

#include "migration/markup/ParameterMap.h"

/// What the readers of extension texts share: cutting a parameter list up, and reading one piece.
namespace Zemra::Zarar::Converter::ParameterText {

/// Which braces shield the commas between them.
enum class Braces { Ignored, Unquoted, All };

struct Grammar {
    Braces CountedBraces;
    bool LeadingApostropheQuotes;
};

struct Pieces {
    std::vector<std::string_view> Texts;
    bool AreApostrophesBalanced = true;
    bool AreBracesBalanced = true;
};

struct Separators {
    std::vector<size_t> Indices;
    bool AreApostrophesBalanced = true;
    bool AreBracesBalanced = true;
};

/// The commas outside apostrophes and counted braces.
Separators GetSeparatorIndices(std::string_view text, Grammar grammar);

/// The texts between consecutive separators, from the start of the text to its end; empty ones too.
std::vector<std::string_view> SplitParametersText(std::string_view text, const std::vector<size_t>& separatorIndices);

/// Cuts at the commas outside apostrophes and counted braces. Empty pieces are kept.
Pieces Split(std::string_view text, Grammar grammar);

/// Reads "key=value", or a bare value under the default name; fails when that is needed but unset.
Parameter GetParameter(std::string_view piece, const std::optional<std::string>& defaultParameterName);

} // namespace Zemra::Zarar::Converter::ParameterText
