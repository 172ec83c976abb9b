#pragma once

namespace Kelvo {

/// The components of sound and video, and the importers of sound files.
void RegisterSoundTypes();

} // namespace Kelvo
