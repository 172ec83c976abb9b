/*
 * Names a clip by hashing four texts joined with "_", so changing their order, the separator or
 * the digest gives the same phrase another file name.
 */
#include "foundation/text/VoiceOverExtensions.h"

#include "kit/io/Digest.h"
#include "kit/text/Text.h"

#include <array>

namespace Zemra::Zarar::Helpers::Extensions::VoiceOverExtensions {

std::string GetHashedFilename(std::string_view phraseId, std::string_view phrase, std::string_view voiceExternalId,
                              std::string_view language) {
    return Kit::Digest::Md5(Kit::Text::Join("_", std::array{phraseId, phrase, voiceExternalId, language})) + ".mp3";
}

} // namespace Zemra::Zarar::Helpers::Extensions::VoiceOverExtensions
