/*
 * Registers the media view models with the type system, and tells the container to make an
 * `AudioCenter` for the audio center's model and a `VoiceManagerData` for the model of the voice
 * settings.
 */
#include "viewmodels/progression/media/MediaTypes.h"

#include "core/IoCContainer.h"
#include "model/media/AudioModels.h"
#include "viewmodels/progression/media/AudioCenter.h"
#include "viewmodels/progression/media/MediaCenter.h"
#include "viewmodels/progression/media/Voice.h"

namespace Zemra::Zarar::ViewModels {

void RegisterMediaTypes() {
    RegisterType<MediaCenter, MediaListElement, AudioCenter, Audio, Voice, VoiceManagerData>();
}

void RegisterMediaMappings(Core::IoCContainer& registry) {
    registry.RegisterFor<Model::AudioCenterModel>().TypeOf<AudioCenter>().To<AudioCenter>();
    registry.RegisterFor<Model::VoiceManagerDataModel>().TypeOf<Base>().To<VoiceManagerData>();
}

} // namespace Zemra::Zarar::ViewModels
