/*
 * Defines the properties of a voice and of the voice settings, whose collection of voices is tied
 * to the settings' model during `Init`. A voice does not store its external id: that is looked up
 * through the voice manager's mapper on each read.
 */
#include "viewmodels/progression/media/Voice.h"

#include "engine/services/IVoiceManager.h"
#include "engine/services/IVoiceMapper.h"
#include "model/media/AudioModels.h"
#include "viewmodels/base/sync/Synchronize.h"

namespace Zemra::Zarar::ViewModels {

const Property<std::string> Voice::ElementTagProperty{{.Flags = Flag::WriteProtected}};
// A voice that sets no pitch reads 1, not the 0 that a plain float would give.
const Property<float> Voice::PitchProperty{{.Default = 1, .Flags = Flag::WriteProtected}};
const Property<Model::Enums::Gender> Voice::GenderProperty;
const Property<std::string> Voice::GroupProperty;

void Voice::Describe(TypeBuilder<Voice>& type) {
    type.Property("ElementTag", ElementTagProperty)
        .Property("Pitch", PitchProperty)
        .Property("Gender", GenderProperty)
        .Property("Group", GroupProperty)
        .Member("ExternalId", &Voice::GetExternalId);
}

std::string Voice::GetExternalId() const {
    // The mapper may be absent, and the id then reads as an empty string; the engine root and its
    // voice manager have to exist by the time this is read.
    const auto mapper = GetEngineRoot()->GetVoiceManager()->GetVoiceMapper();
    return mapper ? mapper->ExternalVoiceIdForVoiceId(GetId()) : "";
}

const Property<bool> VoiceManagerData::IsEnabledProperty;
const Property<Ref<BaseCollection<Voice>>> VoiceManagerData::VoicesProperty{
    {.Flags = Flag::NonPersistentOnPurpose | Flag::CompactCollection}};
const Property<std::string> VoiceManagerData::DefaultVoiceIdProperty;
const Property<bool> VoiceManagerData::IsLogEnabledProperty;

void VoiceManagerData::Describe(TypeBuilder<VoiceManagerData>& type) {
    type.Property("IsEnabled", IsEnabledProperty)
        .Property("Voices", VoicesProperty)
        .Property("DefaultVoiceId", DefaultVoiceIdProperty)
        .Property("IsLogEnabled", IsLogEnabledProperty);
}

void VoiceManagerData::Init(Model::VoiceManagerDataModel& model, Ptr<IViewModel> parent) {
    // Comes first, because the synchronization below is given no model and relies on what the base
    // was initialized with.
    Super::Init(model, parent);
    SynchronizeWithCollectionModel(VoicesProperty, true, true);
}

Ptr<BaseCollection<Voice>> VoiceManagerData::GetVoices() const {
    return Get(VoicesProperty);
}

} // namespace Zemra::Zarar::ViewModels
