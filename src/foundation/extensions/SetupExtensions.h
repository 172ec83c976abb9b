#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Helpers::MarkupSupport {

/// The kind of device that authored text is laid out for.
ENUM(PlatformMode, Unknown, WebGL, Portix, ZSpace);

} // namespace Zemra::Zarar::Helpers::MarkupSupport

namespace Zemra::Zarar::Helpers::Extensions::SetupExtensions {

constexpr MarkupSupport::PlatformMode GetPlatformMode(bool isOVRMode, bool isZSpaceMode) {
    using enum MarkupSupport::PlatformMode;
    if (isOVRMode) {
        return isZSpaceMode ? Unknown : Portix;
    }
    return isZSpaceMode ? ZSpace : WebGL;
}

template <typename Setup>
MarkupSupport::PlatformMode GetPlatformMode(const Setup& setup) {
    return GetPlatformMode(setup.IsOVRMode(), setup.IsZSpaceMode());
}

} // namespace Zemra::Zarar::Helpers::Extensions::SetupExtensions
