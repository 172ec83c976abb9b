#pragma once

#include <functional>
#include <string>
#include <string_view>

/// Authored texts carry markup for two audiences: "[say]" parts are only spoken, "[mute]" parts only shown.
namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer {

/// The form that is shown on screen.
std::string GetWriteablePhrase(std::string_view phrase);

/// The form that is sent to the speech service: without tags, brackets, parentheses, quotes and muted parts.
std::string GetReadablePhrase(std::string_view phrase, bool withMutedContent = false, bool removeWhiteSpaces = false);

/// Applies the processor until the text stops changing.
std::string Process(std::string_view text, const std::function<std::string(std::string_view)>& processor);
/// Removes the first span from `left` to `right`, in any letter case, unless `right` comes first.
std::string RemoveSurroundingsWithContent(std::string_view text, std::string_view left, std::string_view right);
std::string RemoveSayWithContent(std::string_view text);
/// What the tags enclose stays.
std::string RemoveMuteTags(std::string_view text);
std::string RemoveMutedContent(std::string_view text);
std::string RemoveSquareBracketsWithContent(std::string_view text);
std::string RemoveLessThanAndGreaterThenWithContent(std::string_view text);
std::string RemoveAngleBracketsWithContent(std::string_view text);
std::string RemoveParenthesisWithContent(std::string_view text);
std::string RemoveArrowsWithContent(std::string_view text);
std::string RemoveForbiddenExpressions(std::string_view text);
std::string RemoveTrailingExpressions(std::string_view text);
/// For escape sequences that are written out, such as a backslash and an "n".
std::string RemoveWhiteSpacesWithSpace(std::string_view text);
std::string ReplaceNewLinesWithWhiteSpaces(std::string_view text);
/// Keeps two sentences apart once the tag between them is gone.
std::string PlaceSpaceAfterPunctuationBeforeAngleBrackets(std::string_view text);

} // namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer
