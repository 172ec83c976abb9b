#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// `Flexible` follows the screen's height within the root's limits; `Constrained` keeps the manual height, and with a
/// manual width grows taller where the screen is narrower than that shape, so that the whole width shows.
ENUM(RootScaling, Flexible, Constrained);

/// The top of an overlay. It scales itself so that, to an orthographic camera of size 1 at its place, the
/// screen is `GetActiveHeight` units high. Walks over the widgets of some other object stop here.
class UIRoot : public Component {
    OBJECT(UIRoot, Component)

public:
    RootScaling Scaling = RootScaling::Flexible;
    int ManualHeight = 720;
    /// The width that a constrained root keeps on screen; 0 keeps only the height.
    int ManualWidth = 0;
    int MinimumHeight = 100;
    int MaximumHeight = 800;
    /// The fewest pixels of the screen that a unit of a constrained root covers: a screen too small for the manual
    /// size shows fewer units, rather than units so small that the texts drawn in them cannot be read, down to
    /// `FewestUnits`, below which the units shrink again. 0 sets no floor.
    float SmallestUnit = 0;
    Vector2 FewestUnits;

    int GetActiveHeight() const;
    /// How many units of the overlay one pixel of the screen covers.
    float GetPixelSizeAdjustment() const;
    /// The same for whatever root is above `object`; 1 without one.
    static float GetPixelSizeAdjustment(const GameObject& object);
    /// The screen, in this root's space.
    Rect GetScreenRect() const;
    /// The nearest point of the world that falls on the corner of a pixel.
    Vector3 SnapToPixel(Vector3 point) const;
    /// Takes up a change of the fields or of the screen now, rather than in the next frame.
    void UpdateScale();

    /// Overlay units for each pixel. Text in the scene, which has no pixel grid, is drawn finer below 1.
    static float GetTextPixelDensity();
    static void SetTextPixelDensity(float density);

protected:
    void OnEnable() override { UpdateScale(); }
    void OnUpdate() override { UpdateScale(); }
};

} // namespace Kelvo
