/*
 * Localizes a text first and strips its voice-over markup afterwards, so tags that come with the
 * translation are removed too.
 */
#include "engine/managers/TextPreparer.h"

#include "foundation/text/StringExtensions.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core {

namespace {

void RemoveFirstSpan(std::string& text, std::string_view openingTag, std::string_view closingTag) {
    const std::size_t start = Text::FindIgnoreCase(text, openingTag);
    const std::size_t end = Text::FindIgnoreCase(text, closingTag);
    // Without an opening tag start is npos, so start < end fails as well. In "a[say]b[/say]c"
    // start is 1 and end is 7, so 12 characters go and "ac" stays.
    if (end != std::string::npos && start < end) {
        text.erase(start, end + closingTag.size() - start);
    }
}

} // namespace

std::string TextPreparer::RemoveSayWithContent(std::string phrase) {
    RemoveFirstSpan(phrase, "[say]", "[/say]");
    RemoveFirstSpan(phrase, "<say>", "</say>");
    return phrase;
}

std::string TextPreparer::RemoveVoiceOverTags(std::string_view phrase) {
    std::string text{phrase};
    if (text.find_first_of("<[") == std::string::npos) {
        return text;
    }
    for (const std::string_view tag : {"<mute>", "</mute>", "[m]", "[/m]"}) {
        text = Text::Replace(text, tag, "");
    }
    std::size_t length = 0;
    // Each pass takes out at most one span of each kind: two "[say]" spans need two passes, and a
    // third that shrinks nothing ends the loop.
    do {
        length = text.size();
        text = RemoveSayWithContent(std::move(text));
    } while (text.size() < length);
    return text;
}

std::string TextPreparer::PrepareForDisplay(std::string_view text) const {
    return RemoveVoiceOverTags(Helpers::Extensions::StringExtensions::Localize(text));
}

} // namespace Zemra::Zarar::Core
