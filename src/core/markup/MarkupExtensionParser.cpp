#include "core/markup/MarkupExtensionParser.h"

#include "foundation/Exceptions.h"
#include "foundation/logging/DebugHelper.h"
#include "kit/text/Text.h"

#include <algorithm>
#include <array>

namespace Zemra::Zarar::Core::MarkupExtensions::MarkupExtensionParser {

namespace {

/// The values in braces that the system gives a meaning of its own, and that a document therefore writes as they stand:
/// a panel's context ("{This}", "{EngineRoot}"), any container ("{Any}"), no value ("{null}"), a state that shows its
/// clip's first frame ("{Reset}"), a setter's flip ("{Toggle}"), the end of a conversation ("{End}"), the place of a
/// container's contents in its tooltip ("{ContentTypes}") and the asset folder at the head of a path
/// ("{RelativeAssetPath}"); "{Plots" heads the names of plot data. No kind of expression bears any of these names, so
/// a text that opens with one is never an expression, and one that only resembles it ("{Reset Mode=OneTime}",
/// "{Resets}") is an expression of a kind that no lab knows, and fails as one.
constexpr std::array<std::string_view, 10> PlainValuePrefixes{
    "{This}",         "{EngineRoot}",        "{Any}", "{null}", "{Reset}", "{Toggle}", "{End}",
    "{ContentTypes}", "{RelativeAssetPath}", "{Plots"};

std::vector<std::string_view> SplitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    int depth = 0;
    bool isQuoted = false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == ',' && depth == 0 && !isQuoted) {
            pieces.push_back(text.substr(start, index - start));
            start = index + 1;
        } else if (character == '\'' && (index == 0 || text[index - 1] != '\\')) {
            isQuoted = !isQuoted;
        } else if (character == '{') {
            ++depth;
        } else if (character == '}') {
            --depth;
        }
    }
    if (isQuoted) {
        throw PlatformException("Apostrophes aren't matching in markup extension expression.");
    }
    if (depth != 0) {
        throw PlatformException("Curly brackets aren't matching in markup extension expression.");
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void AddParameter(RawParameters& parameters, std::string_view piece, std::string_view defaultParameterName) {
    std::string key;
    std::string value;
    if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
        key = Text::Trim(piece.substr(0, equals));
        value = Unquote(Text::Trim(Text::Replace(piece.substr(equals + 1), "\\'", "'")));
    } else if (defaultParameterName.empty()) {
        throw PlatformException("The parameter has no name, and the markup extension has no default parameter.");
    } else {
        key = defaultParameterName;
        value = Text::Trim(piece);
    }
    if (parameters.Contains(key)) {
        throw PlatformException("Duplicate parameter: {0}; value: {1}.", key, value);
    }
    parameters.Add(key, value);
}

} // namespace

bool IsExtension(std::string_view text) {
    return TryGetInnerText(text).has_value();
}

std::optional<std::string_view> TryGetInnerText(std::string_view text) {
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    if (text.size() < 3 || text.front() != '{' || text.back() != '}' || !Text::IsAsciiLetter(text[1])) {
        return std::nullopt;
    }
    const bool isPlainValue =
        std::ranges::any_of(PlainValuePrefixes, [text](std::string_view prefix) { return text.starts_with(prefix); });
    if (isPlainValue || Text::Contains(text, '\n')) {
        return std::nullopt;
    }
    return text.substr(1, text.size() - 2);
}

std::string ExtractExtensionName(std::string_view text) {
    // An expression may end in one line break; the name ends at the closing brace before it all the same.
    if (text.ends_with("}\n")) {
        text.remove_suffix(1);
    }
    if (text.size() < 2) {
        return {};
    }
    const std::size_t end = std::min(text.find(' ', 1), text.size() - 1);
    return std::string(text.substr(1, end - 1));
}

RawParameters ExtractRawParameters(std::string_view text, std::string_view defaultParameterName) {
    RawParameters parameters;
    const std::string_view inner = TryGetInnerText(text).value_or(text);
    const std::size_t blank = inner.find(' ');
    if (blank == std::string_view::npos) {
        return parameters;
    }
    for (const std::string_view piece : SplitPieces(inner.substr(blank + 1))) {
        try {
            AddParameter(parameters, piece, defaultParameterName);
        } catch (const Exception&) {
            throw DebugHelper::LogAndWrap(LogCategory::ContentOrArt,
                                          Format("There is an error while extrating parameter [{0}].", piece),
                                          std::current_exception());
        }
    }
    return parameters;
}

std::string Unquote(std::string_view text) {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text);
}

} // namespace Zemra::Zarar::Core::MarkupExtensions::MarkupExtensionParser
