#include "foundation/text/PhrasePreparer.h"

#include "kit/text/Regex.h"
#include "kit/text/Text.h"

namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer {

std::string GetWriteablePhrase(std::string_view phrase) {
    return Process(phrase, [](std::string_view text) { return RemoveMuteTags(RemoveSayWithContent(text)); });
}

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
    return std::string(text.substr(0, start)).append(text.substr(std::min(end + right.size(), text.size())));
}

std::string RemoveSayWithContent(std::string_view text) {
    return RemoveSurroundingsWithContent(RemoveSurroundingsWithContent(text, "[say]", "[/say]"), "<say>", "</say>");
}

std::string RemoveMuteTags(std::string_view text) {
    static const Kit::Regex tags(R"(</?mute>|\[/?mute\])");
    return tags.Replace(text, "");
}

} // namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer
