/*
 * Binds the audio settings of a lab to their document form: named sounds, the switches for sounds,
 * music and speech, and the voices that read texts aloud. Each `Describe` ties attribute and
 * element names to fields, gives the value at which an attribute is left out, and attaches the
 * text that explains it. The left-out values equal the initializers in the header, so an absent
 * attribute and a fresh model agree. The two models that own lists of models also report them as
 * child collections, on top of what their base reports.
 */
#include "model/media/AudioModels.h"

#include "model/Annotations.h"

namespace Zemra::Zarar::Model {

void AudioModel::Describe(TypeBuilder<AudioModel>& type) {
    DescribeElement(type, "A sound that actions name by its `Id`: a sound of a bundle, or a file to stream.");
    // Neither this attribute nor `URL` has a value at which it is left out, as both fields start
    // without a text. With both given, say `PourSound` and `Sounds/Pour.ogg`, the file is streamed
    // and the bundle's object is not used.
    type.Attribute("SourceId", &AudioModel::SourceId)
        .With(DescriptionAttribute{
            "The name of the sound object of a loaded bundle that it plays, where it has no `URL`.", "PourSound"});
    type.Attribute("URL", &AudioModel::URL)
        .With(DescriptionAttribute{"The `.ogg` or `.mp3` file or address of the sound, which is streamed; it wins over "
                                   "`SourceId`.",
                                   "Sounds/Pour.ogg"});
}

AudioCenterModel::AudioCenterModel() = default;

void AudioCenterModel::Describe(TypeBuilder<AudioCenterModel>& type) {
    DescribeElement(type, "The switches for sounds, music and spoken texts.");
    type.XmlRoot("AudioCenter");
    type.Repeated("Audios", &AudioCenterModel::Audios).Item<AudioModel>("Audio");
    // The switches start on, so a document needs to name one only to turn it off. Changing the
    // value here but not the initializer in the header would bring a left-out switch back with the
    // opposite setting.
    type.Attribute("IsSoundEnabled", &AudioCenterModel::IsSoundEnabled)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Sounds play."});
    type.Attribute("IsMusicEnabled", &AudioCenterModel::IsMusicEnabled)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Music plays."});
    type.Attribute("IsVoiceEnabled", &AudioCenterModel::IsVoiceEnabled)
        .OmittedAt(true)
        .With(DescriptionAttribute{"Spoken texts play."});
    // The items are plain keys and not models, which is why this list is missing from the child
    // collections below.
    type.List("SoundsUnderWay", &AudioCenterModel::SoundsUnderWay)
        .Item<std::string>("Key")
        .OmittedWhen(IsEmptyWhileSaving)
        .With(DescriptionAttribute{"Kept by a save: the sounds that played, by the key that tells of their end. They "
                                   "are not played again: once the resumed lab has opened, their ends are told."});
}

// Starts from the base's collections, so that what the base reports is not lost.
ModelLists AudioCenterModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Audios);
}

void VoiceModel::Describe(TypeBuilder<VoiceModel>& type) {
    DescribeElement(type, "A voice that reads texts aloud, known by its `Id`.");
    type.Attribute("Gender", &VoiceModel::Gender)
        .OmittedAt(Enums::Gender::Undefined)
        .With(DescriptionAttribute{"The gender of the speech voice that reads for it; the voices of each gender are "
                                   "given speech voices of that gender in their order."});
    type.Attribute("Pitch", &VoiceModel::Pitch)
        .OmittedAt(1)
        .With(DescriptionAttribute{"How high the voice speaks; 1 is its own pitch."});
    type.Attribute("ElementTag", &VoiceModel::ElementTag)
        .With(DescriptionAttribute{"The tag of the element that speaks with this voice.", "Assistant"});
    // Two female voices in `Narrators` share one speech voice; a male and a female one in it
    // cannot, as a speech voice is chosen by gender.
    type.Attribute("Group", &VoiceModel::Group)
        .With(DescriptionAttribute{"Voices of one group read with one and the same speech voice; a group of male and "
                                   "female voices stops the lab.",
                                   "Narrators"});
}

VoiceManagerDataModel::VoiceManagerDataModel() = default;

void VoiceManagerDataModel::Describe(TypeBuilder<VoiceManagerDataModel>& type) {
    DescribeElement(type, "How texts are read aloud, and by which voices.");
    // Off unless the document turns it on, the reverse of `IsVoiceEnabled` in the audio center.
    // The two are separate fields, and neither is derived from the other.
    type.Attribute("IsEnabled", &VoiceManagerDataModel::IsEnabled)
        .OmittedAt(false)
        .With(DescriptionAttribute{"Texts are read aloud by the speech voice."});
    type.Repeated("Voices", &VoiceManagerDataModel::Voices).Item<VoiceModel>("Voice");
    // Names a voice by its id, so a renamed `Voice` needs the new id here as well. Without this
    // attribute the order of `Voices` decides, and putting another voice first changes who reads.
    type.Attribute("DefaultVoiceId", &VoiceManagerDataModel::DefaultVoiceId)
        .With(DescriptionAttribute{"The voice that reads a text that names none; without it, the first `Voice`.",
                                   "Narrator"});
    type.Attribute("IsLogEnabled", &VoiceManagerDataModel::IsLogEnabled)
        .OmittedAt(false)
        .With(DescriptionAttribute{"The reading aloud is logged, for the author."});
}

ModelLists VoiceManagerDataModel::GetChildModelCollections() const {
    return Appended(Super::GetChildModelCollections(), Voices);
}

} // namespace Zemra::Zarar::Model
