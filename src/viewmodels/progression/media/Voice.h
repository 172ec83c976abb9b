#pragma once

#include "model/Enums.h"
#include "viewmodels/base/Base.h"

namespace Zemra::Zarar::Model {
class VoiceManagerDataModel;
class VoiceModel;
} // namespace Zemra::Zarar::Model

namespace Zemra::Zarar::ViewModels {

/// A character's voice.
class Voice : public Base {
    OBJECT(Voice, Base)

public:
    /// The tag of the scene object that speaks.
    static const Property<std::string> ElementTagProperty;
    static const Property<float> PitchProperty;
    static const Property<Model::Enums::Gender> GenderProperty;
    static const Property<std::string> GroupProperty;

    std::string GetElementTag() const { return Get(ElementTagProperty); }
    float GetPitch() const { return Get(PitchProperty); }
    Model::Enums::Gender GetGender() const { return Get(GenderProperty); }
    void SetGender(Model::Enums::Gender value) { Set(GenderProperty, value); }
    std::string GetGroup() const { return Get(GroupProperty); }
    void SetGroup(const std::string& value) { Set(GroupProperty, value); }

    /// What the text-to-speech service calls the voice of this id.
    std::string GetExternalId() const;
};

/// The voice-over settings of a simulation.
class VoiceManagerData : public Base {
    OBJECT(VoiceManagerData, Base)

public:
    static const Property<bool> IsEnabledProperty;
    static const Property<Ref<BaseCollection<Voice>>> VoicesProperty;
    /// For a phrase that names no voice.
    static const Property<std::string> DefaultVoiceIdProperty;
    static const Property<bool> IsLogEnabledProperty;

    void Init(Model::VoiceManagerDataModel& model, Ptr<IViewModel> parent);

    bool IsEnabled() const { return Get(IsEnabledProperty); }
    void SetIsEnabled(bool value) { Set(IsEnabledProperty, value); }
    Ptr<BaseCollection<Voice>> GetVoices() const;
    std::string GetDefaultVoiceId() const { return Get(DefaultVoiceIdProperty); }
    void SetDefaultVoiceId(const std::string& value) { Set(DefaultVoiceIdProperty, value); }
    bool IsLogEnabled() const { return Get(IsLogEnabledProperty); }
    void SetIsLogEnabled(bool value) { Set(IsLogEnabledProperty, value); }
};

} // namespace Zemra::Zarar::ViewModels
