#pragma once

#include <string>

namespace Zemra::Zarar::Core::VoiceOvers::Interfaces {

/// Tells what the text-to-speech service calls the voices of a simulation.
class IVoiceMapper {
public:
    virtual ~IVoiceMapper() = default;

    /// An empty id stands for the default voice; an unknown one is refused.
    virtual std::string ExternalVoiceIdForVoiceId(const std::string& voiceId) const = 0;
};

} // namespace Zemra::Zarar::Core::VoiceOvers::Interfaces
