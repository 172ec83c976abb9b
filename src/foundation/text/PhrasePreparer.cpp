/*
 * Derives the shown and the spoken form of an authored phrase by running small text removers over
 * it. Each remover does one narrow job, and several take away just a single span per call. Process
 * therefore repeats them until nothing changes, both for one step and for the whole chain. The
 * order of the steps matters where one needs markup that a later one deletes.
 */
#include "foundation/text/PhrasePreparer.h"

#include "kit/text/Regex.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer {

// "[say]two[/say][mute]2[/mute]" loses the spoken part with its content, then the mute tags alone,
// and gives "2".
std::string GetWriteablePhrase(std::string_view phrase) {
    return Process(phrase, [](std::string_view text) { return RemoveMuteTags(RemoveSayWithContent(text)); });
}

std::string GetReadablePhrase(std::string_view phrase, bool withMutedContent, bool removeWhiteSpaces) {
    // Each step runs to its own end before the next, and the outer Process repeats the chain
    // because a late step can give an early one new work. With wait-" the quote goes last in the
    // first pass, which exposes the hyphen that the second pass removes.
    std::vector<std::string (*)(std::string_view)> steps = {
        RemoveSquareBracketsWithContent, RemoveLessThanAndGreaterThenWithContent,
        RemoveAngleBracketsWithContent,  RemoveArrowsWithContent,
        RemoveParenthesisWithContent,    RemoveTrailingExpressions,
        ReplaceNewLinesWithWhiteSpaces};
    if (!withMutedContent) {
        // Has to come first: the bracket steps would delete the mute tags and leave the muted
        // words to be spoken.
        steps.insert(steps.begin(), RemoveMutedContent);
    }
    if (removeWhiteSpaces) {
        steps.push_back(RemoveWhiteSpacesWithSpace);
    }
    return Process(phrase, [&](std::string_view original) {
        // Needs the tags still in place: "Hi.<b>you" becomes "Hi. <b>you" and ends as "Hi. you".
        std::string text = PlaceSpaceAfterPunctuationBeforeAngleBrackets(original);
        for (const auto step : steps) {
            text = Process(text, step);
        }
        return RemoveForbiddenExpressions(text);
    });
}

// The processor must reach a text that it leaves alone, or the loop does not end. It is not called
// for an empty text.
std::string Process(std::string_view text, const std::function<std::string(std::string_view)>& processor) {
    std::string current{text};
    while (!current.empty()) {
        std::string next = processor(current);
        if (next == current) {
            break;
        }
        current = std::move(next);
    }
    return current;
}

std::string RemoveSurroundingsWithContent(std::string_view text, std::string_view left, std::string_view right) {
    const std::size_t start = Kit::Text::FindIgnoreCase(text, left);
    const std::size_t end = Kit::Text::FindIgnoreCase(text, right);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
        return std::string(text);
    }
    // The cap keeps substr from getting a position past the end, for which it throws.
    return std::string(text.substr(0, start)).append(text.substr(std::min(end + right.size(), text.size())));
}

std::string RemoveSayWithContent(std::string_view text) {
    return RemoveSurroundingsWithContent(RemoveSurroundingsWithContent(text, "[say]", "[/say]"), "<say>", "</say>");
}

std::string RemoveMuteTags(std::string_view text) {
    static const Kit::Regex tags(R"(</?mute>|\[/?mute\])");
    return tags.Replace(text, "");
}

std::string RemoveMutedContent(std::string_view text) {
    return RemoveSurroundingsWithContent(RemoveSurroundingsWithContent(text, "[m]", "[/m]"), "<mute>", "</mute>");
}

std::string RemoveSquareBracketsWithContent(std::string_view text) {
    return RemoveSurroundingsWithContent(text, "[", "]");
}

std::string RemoveLessThanAndGreaterThenWithContent(std::string_view text) {
    return RemoveSurroundingsWithContent(text, "&lt;", "&gt;");
}

std::string RemoveAngleBracketsWithContent(std::string_view text) {
    return RemoveSurroundingsWithContent(text, "<", ">");
}

std::string RemoveParenthesisWithContent(std::string_view text) {
    return RemoveSurroundingsWithContent(text, "(", ")");
}

// Only the right and left arrows enclose content that goes; up and down arrows are deleted singly
// and the text around them stays.
std::string RemoveArrowsWithContent(std::string_view text) {
    return Kit::Text::Replace(Kit::Text::Replace(RemoveSurroundingsWithContent(text, "→", "←"), "↓", ""), "↑", "");
}

// Deleting one entity can join the halves of another, as in "&qu&quot;ot;", hence the repetition.
std::string RemoveForbiddenExpressions(std::string_view text) {
    return Process(Kit::Text::Replace(text, "\"", ""),
                   [](std::string_view rest) { return Kit::Text::Replace(rest, "&quot;", ""); });
}

std::string RemoveTrailingExpressions(std::string_view text) {
    return std::string(text.substr(0, text.size() - (text.ends_with('-') ? 1 : 0)));
}

std::string RemoveWhiteSpacesWithSpace(std::string_view text) {
    static const Kit::Regex pattern(R"(\\[abenrftv])");
    return pattern.Replace(text, " ");
}

// "\r\n" is matched as one break and so gives one space, not two.
std::string ReplaceNewLinesWithWhiteSpaces(std::string_view text) {
    static const Kit::Regex pattern(R"(\r\n?|\n)");
    return pattern.Replace(text, " ");
}

std::string PlaceSpaceAfterPunctuationBeforeAngleBrackets(std::string_view text) {
    static const Kit::Regex pattern(R"(([.:,?;!])(?=<|&lt;))");
    return pattern.Replace(text, "$1 ");
}

} // namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer
