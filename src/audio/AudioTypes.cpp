/*
 * Connects the classes of this area to the two registries that the rest of the program works with.
 * One function hands a fixed list of component classes to the type registration, and the other
 * tells a container which class stands behind each manager interface. The two share no state.
 */
#include "audio/AudioTypes.h"

#include "addons/highlights/HighlightableObject.h"
#include "addons/hints/HintArrow.h"
#include "addons/media/AnimEventToolkit.h"
#include "addons/navigation/CharacterNavigator.h"
#include "addons/utilities/SceneUtilities.h"
#include "addons/video/MovieTexturePlayer.h"
#include "audio/AudioManager.h"
#include "audio/MediaManager.h"
#include "audio/voiceovers/VoiceAudioManager.h"
#include "audio/voiceovers/VoiceManager.h"
#include "core/IoCContainer.h"
#include "viewmodels/progression/media/MediaCenter.h"

namespace Zemra::Zarar::HAL {

void RegisterAudioTypes() {
    RegisterType<BaseHighlightableObject, GeoHighlightableObject, BrightHighlightableObject, AudioSourceDefaultVolume,
                 RandomIntSMB, QuickStartFinalizer, AutomatedTestRunner, Components::TimeEvent,
                 Components::EndAnimationTrigger, Components::EndAnimationTriggerSwap,
                 Components::AnimationTriggerSwapObject, Components::VertexColorEditor, Components::TriggerGizmo,
                 Components::CodeStrippingSupport, Components::MurmoWebGL, Components::HintArrow,
                 Components::AnimEventToolkit, Components::MovieTexturePlayer, Components::CharacterNavigator,
                 Components::NavMeshAgentNavigator>();
}

// The first two mappings are tied to the class that asks: an audio center gets its manager as
// AudioManager, a media center as MediaManager.
void RegisterAudioMappings(Core::IoCContainer& registry) {
    registry.RegisterFor<ViewModels::AudioCenter>().TypeOf<Interfaces::IAudioManager>().To<AudioManager>();
    registry.RegisterFor<ViewModels::MediaCenter>().TypeOf<Interfaces::IMediaManager>().To<MediaManager>();
    // A voice manager factory that is already in the container stays in use, so a different one
    // has to be registered before this call.
    if (!registry.GetInstance<Interfaces::IVoiceManagerFactory>()) {
        registry.RegisterInstanceFor<Interfaces::IVoiceManagerFactory>().To(
            Make<Core::VoiceOvers::VoiceManagerFactory>());
    }
}

} // namespace Zemra::Zarar::HAL
