#pragma once

#include <functional>
#include <string>
#include <string_view>

/// Authored texts carry markup for two audiences: "[say]" parts are only spoken, "[mute]" parts only shown.
namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer {

/// The form that is shown on screen.
std::string GetWriteablePhrase(std::string_view phrase);

/// Applies the processor until the text stops changing.
std::string Process(std::string_view text, const std::function<std::string(std::string_view)>& processor);
/// Removes the first span from `left` to `right`, in any letter case, unless `right` comes first.
std::string RemoveSurroundingsWithContent(std::string_view text, std::string_view left, std::string_view right);
std::string RemoveSayWithContent(std::string_view text);
/// What the tags enclose stays.
std::string RemoveMuteTags(std::string_view text);

} // namespace Zemra::Zarar::Core::VoiceOvers::PhrasePreparer
