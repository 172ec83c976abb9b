#pragma once

#include "engine/services/IVoiceMapper.h"
#include "kit/Kit.h"

namespace Zemra::Zarar::Model {
class VoiceManagerDataModel;
class VoiceModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::Core::VoiceOvers {

/// Names each voice for the speech service by its place among the voices of its gender, and by how many there are:
/// "2M3" is the second of three male voices. The voices of one group share a name.
class VoiceMapper : public Object, public Interfaces::IVoiceMapper {
    PLAIN_OBJECT(VoiceMapper, Object)

public:
    void Init(Model::VoiceManagerDataModel& model);

    /// Builds the map anew.
    void Refresh(Model::VoiceManagerDataModel& model);
    std::string ExternalVoiceIdForVoiceId(const std::string& voiceId) const override;

private:
    OrderedMap<std::string, std::string> _voiceDictionary;
    std::string _defaultVoiceId;
};

} // namespace Zemra::Zarar::Core::VoiceOvers
