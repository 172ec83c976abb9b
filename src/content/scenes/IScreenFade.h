#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Interfaces {

/// A component on a camera's object that fades all that the camera shows, also in a headset.
class IScreenFade {
public:
    virtual ~IScreenFade() = default;

    virtual void FadeInOver(float seconds) = 0;
    /// The view is clear again afterwards. `onFinished` runs then, unless the component is gone first.
    virtual void FadeOutOver(float seconds, const Callback& onFinished) = 0;
};

} // namespace Zemra::Zarar::Interfaces
