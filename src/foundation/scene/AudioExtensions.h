#pragma once

#include "platform/audio/AudioSource.h"

namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions {

/// Lowers the volume to nothing, and then stops the source.
Routine FadeOut(Kelvo::AudioSource& source, float seconds);

} // namespace Zemra::Zarar::Helpers::Extensions::KelvoExtensions
