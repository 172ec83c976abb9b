#include "audio/AudioTypes.h"

#include "addons/highlights/HighlightableObject.h"
#include "addons/hints/HintArrow.h"
#include "addons/media/AnimEventToolkit.h"
#include "addons/navigation/CharacterNavigator.h"
#include "addons/rendering/RenderSettingsUtil.h"
#include "addons/utilities/SceneUtilities.h"
#include "addons/video/MovieTexturePlayer.h"
#include "audio/AudioManager.h"
#include "audio/MediaManager.h"
#include "audio/voiceovers/VoiceAudioManager.h"
#include "audio/voiceovers/VoiceDownloader.h"
#include "audio/voiceovers/VoiceManager.h"
#include "audio/voiceovers/VoiceMapper.h"
#include "core/IoCContainer.h"

namespace Zemra::Zarar::HAL {

void RegisterAudioTypes() {}

void RegisterAudioMappings(Core::IoCContainer& /*registry*/) {}

} // namespace Zemra::Zarar::HAL
