#pragma once

#include "platform/scene/Component.h"

namespace Zemra::Zarar::Components {

/// Fades its object in or out: the alpha of the object's panel, or else of its widget. A new fade replaces the one
/// that runs.
class TweenFade : public Kelvo::Component {
    OBJECT(TweenFade, Kelvo::Component)

public:
    void AttachFadeIn(float duration);
    /// With `deactivate`, the object is deactivated when the fade has ended.
    void AttachFadeout(float duration, bool deactivate);
    /// Stops the fade where it is.
    void Reset();

private:
    void Fade(float from, float to, float duration, bool deactivate);
    void SetAlpha(float alpha);
};

} // namespace Zemra::Zarar::Components
