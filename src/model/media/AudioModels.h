#pragma once

#include "model/BaseModel.h"
#include "model/Enums.h"

namespace Zemra::Zarar::Model {

/// A named audio clip.
class AudioModel : public BaseModel {
    OBJECT(AudioModel, BaseModel)

public:
    OptionalText SourceId;
    OptionalText URL;
};

/// The sound switches and the named clips.
class AudioCenterModel : public BaseModel {
    OBJECT(AudioCenterModel, BaseModel)

public:
    AudioCenterModel();

    OnDemand<List<AudioModel>> Audios;
    bool IsSoundEnabled = true;
    bool IsMusicEnabled = true;
    bool IsVoiceEnabled = true;
    /// The keys of the sounds that play, or whose end is still to be told, kept by a save.
    OnDemand<List<std::string>> SoundsUnderWay;

    ModelLists GetChildModelCollections() const override;
};

/// A voice in which phrases are spoken.
class VoiceModel : public BaseModel {
    OBJECT(VoiceModel, BaseModel)

public:
    Enums::Gender Gender = Enums::Gender::Undefined;
    float Pitch = 1;
    /// The tag of the element that speaks.
    OptionalText ElementTag;
    OptionalText Group;
};

/// The voice-over settings and the voices.
class VoiceManagerDataModel : public BaseModel {
    OBJECT(VoiceManagerDataModel, BaseModel)

public:
    VoiceManagerDataModel();

    bool IsEnabled = false;
    OnDemand<List<VoiceModel>> Voices;
    OptionalText DefaultVoiceId;
    bool IsLogEnabled = false;

    ModelLists GetChildModelCollections() const override;
};

} // namespace Zemra::Zarar::Model
