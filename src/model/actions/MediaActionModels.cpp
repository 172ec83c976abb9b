#include "model/actions/MediaActionModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model::Actions {

void ShowMediaModel::Describe(TypeBuilder<ShowMediaModel>& type) {
    type.Attribute("Source", &ShowMediaModel::Source);
    type.Attribute("AllowSkip", &ShowMediaModel::AllowSkip).OmittedAt(true);
    type.Attribute("AllowContinue", &ShowMediaModel::AllowContinue).OmittedAt(true);
    type.Attribute("IsReplayable", &ShowMediaModel::IsReplayable).OmittedAt(true);
    type.Attribute("IsKivtabVisible", &ShowMediaModel::IsKivtabVisible).OmittedAt(true);
    type.Attribute("Mode", &ShowMediaModel::Mode).OmittedAt(Enums::MediaMode::Cinema);
}

void ControlMediaModel::Describe(TypeBuilder<ControlMediaModel>& type) {
    type.Attribute("Action", &ControlMediaModel::Action).OmittedAt(Enums::MediaControl::Resume);
    type.Attribute("Speed", &ControlMediaModel::Speed)
        .OmittedAt(-1)
        .With(DescriptionAttribute{"Setting the speed to 0 will stop the animation. Setting it above 0 will adjust the "
                                   "animation speed. Below 0 will have no effect (reverse mode not supported)."});
    type.Attribute("HasFrames", &ControlMediaModel::HasFrames).OmittedAt(true);
    type.Attribute("ObjectName", &ControlMediaModel::ObjectName).OmittedAt("AnimRoot");
    type.Attribute("EventName", &ControlMediaModel::EventName);
}

void StopAnimationModel::Describe(TypeBuilder<StopAnimationModel>& type) {
    type.Attribute("MediaSource", &StopAnimationModel::MediaSource);
}

void PlaySoundModel::Describe(TypeBuilder<PlaySoundModel>& type) {
    type.Attribute("SoundId", &PlaySoundModel::SoundId)
        .With(DescriptionAttribute{
            "The sound: the `Id` of an `Audio` of the `AudioCenter`, or the name, in any letter case, of a loaded "
            "object with an `AudioSource`, such as a child of the template \"SoundEffects\"."});
    type.Attribute("Wait", &PlaySoundModel::Wait)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The action lasts until the sound has ended."});
    type.Attribute("DontPlayIfThereIsAnotherAudioPlaying", &PlaySoundModel::DontPlayIfThereIsAnotherAudioPlaying)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Plays nothing while another sound of its kind plays at the same element."});
    type.Attribute("Volume", &PlaySoundModel::Volume).OmittedAt(1).With(DescriptionAttribute{"From 0, silent, to 1."});
}

ControlMusicModel::ControlMusicModel() {
    DontPlayIfThereIsAnotherAudioPlaying = true;
}

void ControlMusicModel::Describe(TypeBuilder<ControlMusicModel>& type) {
    type.Attribute("Mode", &ControlMusicModel::Mode).OmittedAt(Enums::ControlMusicMode::Play);
    type.Attribute("CrossfadeDuration", &ControlMusicModel::CrossfadeDuration).OmittedAt(0);
    type.Attribute("DontPlayIfThereIsAnotherAudioPlaying", &ControlMusicModel::DontPlayIfThereIsAnotherAudioPlaying)
        .OmittedAt(true);
}

void StopSoundModel::Describe(TypeBuilder<StopSoundModel>& type) {
    type.Attribute("SoundId", &StopSoundModel::SoundId)
        .With(DescriptionAttribute{"The sound to stop, as `PlaySound` names it."});
}

void ReadOutTextModel::Describe(TypeBuilder<ReadOutTextModel>& type) {
    type.Attribute("Text", &ReadOutTextModel::Text).OmittedAt("");
    type.Attribute("VoiceId", &ReadOutTextModel::VoiceId).OmittedAt("");
}

} // namespace Zemra::Zarar::Model::Actions
