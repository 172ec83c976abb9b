#include "model/media/AudioModels.h"

namespace Zemra::Zarar::Model {

void AudioModel::Describe(TypeBuilder<AudioModel>& type) {
    type.Attribute("SourceId", &AudioModel::SourceId);
    type.Attribute("URL", &AudioModel::URL);
}

AudioCenterModel::AudioCenterModel() = default;

void AudioCenterModel::Describe(TypeBuilder<AudioCenterModel>& type) {
    type.XmlRoot("AudioCenter");
    type.Repeated("Audios", &AudioCenterModel::Audios).Item<AudioModel>("Audio");
    type.Attribute("IsSoundEnabled", &AudioCenterModel::IsSoundEnabled).OmittedAt(true);
    type.Attribute("IsMusicEnabled", &AudioCenterModel::IsMusicEnabled).OmittedAt(true);
    type.Attribute("IsVoiceEnabled", &AudioCenterModel::IsVoiceEnabled).OmittedAt(true);
}

ModelLists AudioCenterModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Audios});
}

void VoiceModel::Describe(TypeBuilder<VoiceModel>& type) {
    type.Attribute("Gender", &VoiceModel::Gender).OmittedAt(Enums::Gender::Undefined);
    type.Attribute("Pitch", &VoiceModel::Pitch).OmittedAt(1);
    type.Attribute("ElementTag", &VoiceModel::ElementTag);
    type.Attribute("Group", &VoiceModel::Group);
}

VoiceManagerDataModel::VoiceManagerDataModel() = default;

void VoiceManagerDataModel::Describe(TypeBuilder<VoiceManagerDataModel>& type) {
    type.Attribute("IsEnabled", &VoiceManagerDataModel::IsEnabled).OmittedAt(false);
    type.Repeated("Voices", &VoiceManagerDataModel::Voices).Item<VoiceModel>("Voice");
    type.Attribute("DefaultVoiceId", &VoiceManagerDataModel::DefaultVoiceId);
    type.Attribute("IsLogEnabled", &VoiceManagerDataModel::IsLogEnabled).OmittedAt(false);
}

ModelLists VoiceManagerDataModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), {Voices});
}

} // namespace Zemra::Zarar::Model
