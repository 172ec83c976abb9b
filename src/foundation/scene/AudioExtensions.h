#pragma once

#include "kit/Kit.h"

namespace Kelvo {
class AudioSource;
}

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

/// Lowers the volume to nothing, and then stops the source.
Routine FadeOut(Kelvo::AudioSource& source, float seconds);
/// Starts the source in silence, and raises it to full volume over five times `seconds`.
Routine FadeIn(Kelvo::AudioSource& source, float seconds);

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
