#pragma once

namespace Zemra::Zarar::Core {
class IoCContainer;
}

namespace Zemra::Zarar::HAL {

/// The sound, voice-over and media components.
void RegisterAudioTypes();
/// The audio and media managers of the centers, and the voice manager of the engine.
void RegisterAudioMappings(Core::IoCContainer& registry);

} // namespace Zemra::Zarar::HAL
