#pragma once

#include "platform/scene/Component.h"

namespace Kelvo {
class LineRenderer;
class Material;
} // namespace Kelvo

/// Draws a straight line of evenly spaced points between two scene objects, and follows them as they move.
class LineDrawer : public Kelvo::Component {
    OBJECT(LineDrawer, Kelvo::Component)

public:
    Weak<Kelvo::GameObject> FirstObject;
    Weak<Kelvo::GameObject> SecondObject;
    /// The number of points.
    int Segment = 2;
    Ref<Kelvo::Material> Material;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    Weak<Kelvo::LineRenderer> _line;
};
