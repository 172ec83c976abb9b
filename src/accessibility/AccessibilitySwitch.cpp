/*
 * Switches keyboard navigation and the spoken screen reader on and off for one engine. Enable
 * makes each object from those before it and ends with the reader, which is handed the navigation
 * controller, the voices and an audio source. Disable takes the reader down before the controller
 * it was given.
 */
#include "accessibility/AccessibilitySwitch.h"

#include "accessibility/KeyboardNavigationController.h"
#include "accessibility/ScreenReader.h"
#include "accessibility/ScreenReaderVoiceDownloader.h"
#include "accessibility/ScreenReaderVoiceManager.h"
#include "engine/IEngine.h"
#include "foundation/environment/KelvoAudioSource.h"
#include "viewmodels/scene/placeholders/Player.h"
#include "views/scene/base/ViewableView.h"

namespace Zemra::Zarar::Accessibility {

void AccessibilitySwitch::Enable(Interfaces::IEngine& engine) {
    // Switched on twice, the mode keeps what it has and leaves no second audio source under the player.
    if (KeyboardNavigationController::GetInstance()) {
        return;
    }
    const Ref<KeyboardNavigationInputController> input = Make<KeyboardNavigationInputController>(engine);
    // Create stores the controller globally, which is why the reader below gets it through
    // GetInstance.
    KeyboardNavigationController::Create(&engine, *input);
    const Ref<ScreenReaderVoiceDownloader> downloader =
        Make<ScreenReaderVoiceDownloader>(engine.GetSetup(), *Make<Core::VoiceOvers::RequestProcessor>(),
                                          *engine.GetLoadController(), engine.GetLoaderHelper());
    const Ref<ScreenReaderVoiceManager> voices = Make<ScreenReaderVoiceManager>(*downloader);
    const Ptr<ViewModels::Player> player = engine.GetPlayer();
    // Without a player, or with a player view that is no ViewableView, the audio source is made
    // with a null game object.
    const Ptr<Views::ViewableView> playerView = player ? Cast<Views::ViewableView>(player->GetView()) : nullptr;
    const Ref<Helpers::KelvoAudioSource> source = Make<Helpers::KelvoAudioSource>(
        playerView ? playerView->GetGameObject() : nullptr, AudioSourceName, AudioSourceTag);
    ScreenReader::Create(&engine, KeyboardNavigationController::GetInstance(), voices, source);
}

void AccessibilitySwitch::Disable() {
    // Every start without the mode switches it off, which is no reason for a warning.
    if (ScreenReader::GetInstance()) {
        ScreenReader::Destroy();
    }
    // Runs whether or not a reader was there; without a controller it does nothing.
    KeyboardNavigationController::Destroy();
}

void AccessibilitySwitch::SetWebGLKeyboard(bool captureAllInput) {
    KeyboardNavigationController::SetWebGLKeyboard(captureAllInput);
}

} // namespace Zemra::Zarar::Accessibility
