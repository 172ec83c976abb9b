#pragma once

#include <string>
#include <string_view>

namespace Zemra::Zarar::Helpers::Extensions::VoiceOverExtensions {

/// The name under which the spoken clip of a phrase is cached. It is the same on every device and run.
std::string GetHashedFilename(std::string_view phraseId, std::string_view phrase, std::string_view voiceExternalId,
                              std::string_view language);

} // namespace Zemra::Zarar::Helpers::Extensions::VoiceOverExtensions
