#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace Zemra::Zarar::Components {

/// On a screen that stands in the lab: converts the length of a drag on the display to that screen's scale.
class ScreenScaleRoot : public Kelvo::Component {
    OBJECT(ScreenScaleRoot, Kelvo::Component)

public:
    float GetScreenScaleAdjustment() const;
    float GetWorldScreenScaleAdjustment() const;

    /// The screen's height in the units of its widgets.
    float ScaledHeight = 0;
};

} // namespace Zemra::Zarar::Components
