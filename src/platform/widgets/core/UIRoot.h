#pragma once

#include "platform/math/Geometry.h"
#include "platform/scene/Component.h"

namespace Kelvo {

/// `Flexible` follows the screen's height within the root's limits; `Constrained` keeps the manual height, and with a
/// manual width grows taller where the screen is narrower than that shape, so that the whole width shows.
ENUM(RootScaling, Flexible, Constrained);

/// The top of an overlay. It scales itself so that, to an orthographic camera of size 1 at its place, the
/// screen is `GetActiveHeight` units high. Walks over the widgets of some other object stop here. A window too small
/// for the fewest units that a constrained root lays out, at its smallest unit, shows a part of them and scrolls: by
/// the wheel (with Shift, or a wheel that tilts, across), by Page Up and Page Down, and to whatever the keys select.
/// It scrolls by moving itself under its camera, which for that must not lie below it.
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
    /// size shows fewer units, rather than units so small that the texts drawn in them cannot be read. The widgets
    /// are laid out on at least `FewestUnits`, of which a screen that holds fewer shows a part. 0 sets no floor.
    float SmallestUnit = 0;
    Vector2 FewestUnits;
    /// How far a notch of the wheel scrolls, in units.
    float ScrollStep = 60;
    /// Where the view can move only across, a plain turn of the wheel and Page Up and Page Down move it across, down
    /// going right; off, they move it only up and down.
    bool IsWheelAcrossWhereOnlyAcross = false;

    /// The height of the screen in units.
    int GetActiveHeight() const;
    /// How many units of the overlay one pixel of the screen covers.
    float GetPixelSizeAdjustment() const;
    /// The same for whatever root is above `object`; 1 without one.
    static float GetPixelSizeAdjustment(const GameObject& object);
    /// The area that the widgets are laid out on, in this root's space: the screen, or more where it scrolls.
    Rect GetScreenRect() const;
    /// The part of that area that the screen shows, in this root's space.
    Rect GetViewRect() const;
    /// What the view moves over: the area, and below it the band kept at the view's foot.
    Rect GetScrollRect() const;
    /// Whether the screen shows only a part of what the view moves over.
    bool IsScrolling() const;
    /// Keeps a band of `units` at the foot of the view for what lies there over the area, such as a bar pinned to the
    /// window's foot: the view scrolls as far past the area's foot, so that whatever the bar lies over can be
    /// scrolled above it. 0 keeps none, and so does a root that never scrolls, without a smallest unit.
    void SetFootBand(float units);
    float GetFootBand() const { return _footBand; }
    /// How far the view reaches below the area's foot, into the band or what is held of it.
    float GetViewBelowTheArea() const;
    /// Moves the view over the area by `units`, as far as the area reaches; up and right are positive.
    void ScrollBy(Vector2 units);
    /// Moves the view as little as it takes to show `rect`, in this root's space, clear of the band at the view's foot;
    /// of a rect larger than that, the top left corner.
    void ScrollIntoView(const Rect& rect);
    /// The nearest point of the world that falls on the corner of a pixel.
    Vector3 SnapToPixel(Vector3 point) const;
    /// Takes up a change of the fields or of the screen now, rather than in the next frame.
    void UpdateScale();

    /// Overlay units for each pixel. Text in the scene, which has no pixel grid, is drawn finer below 1.
    static float GetTextPixelDensity();
    static void SetTextPixelDensity(float density);

protected:
    void OnEnable() override { UpdateScale(); }
    void OnUpdate() override;

private:
    Vector2 GetViewSize() const;
    /// The point of the area at the middle of the view: where the learner scrolled to, as far as the area reaches.
    Vector2 GetViewMiddle() const;
    void ScrollByInput();
    void ScrollToTheSelection();
    /// Puts the root where the view shows it.
    void PlaceTheView();

    /// Where the learner scrolled to. A window made larger keeps it, so that once back at its size it shows again
    /// what it showed.
    Vector2 _viewMiddle;
    float _footBand = 0;
    /// Of a band taken away, the part that the view still stands in, which stays within its reach until it is
    /// scrolled up out of it.
    float _heldBand = 0;
    Weak<GameObject> _selected;
    /// Whether Tab went down in the frame before.
    bool _wasTabbed = false;
};

} // namespace Kelvo
