#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// Keeps the widget of its object stretched over a part of a target, frame by frame. An object without a
/// widget is kept at the middle of that part.
class UIAnchor : public Component {
    OBJECT(UIAnchor, Component)

public:
    /// Its widget, else the window of its clipping panel, else the screen of the overlay that it is on.
    /// None stands for the parent.
    Weak<Transform> Target;
    /// The bottom left and top right corners, as fractions of the target, and how far they are moved from there.
    Vector2 AnchorMin = Vector2::Zero;
    Vector2 AnchorMax = Vector2::One;
    Vector2 OffsetMin;
    Vector2 OffsetMax;

    void Apply();

protected:
    void OnUpdate() override { Apply(); }
};

} // namespace Kelvo
