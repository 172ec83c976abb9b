#pragma once

#include <optional>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Camera;
class Material;
class Mesh;
class Renderer;
} // namespace Kelvo

namespace Dependencies::OVR::Scripts {
class CrosshairComponent;
}

namespace Zemra::Zarar::Components {

/// A marker under the camera that leads the eye to a target: while the target is out of view, a bouncing arrow at the
/// edge of the view points its way, where it stands over nothing else that takes clicks; in view, a pointer shows on
/// the line of sight to the target, at the crosshair's depth.
class HintArrow : public Kelvo::Component {
    OBJECT(HintArrow, Kelvo::Component)

public:
    static constexpr float Magnitude = 1.0f;
    static constexpr float Speed = 2.5f;
    static constexpr float SnapDuration = 0.5f;
    static constexpr std::string_view LayerName = "Crosshair";

    /// Removing the arrow is destroying the object "HintArrow" that this makes under `parent`.
    static HintArrow& Create(Kelvo::GameObject& parent, Kelvo::GameObject& target);
    static float EaseInOutQuad(float start, float end, float value);

    Weak<Kelvo::GameObject> Target;

    bool IsSnapped() const { return _isSnapped; }
    Ptr<Kelvo::GameObject> GetArrow() const { return _arrow; }
    Ptr<Kelvo::GameObject> GetPointer() const { return _pointer; }
    /// Where it points: the target's place less its offset from its bounds.
    Kelvo::Vector3 GetAimPoint() const;
    /// Where the camera draws the arrow at the view's edge, in pixels, all the way that it bounces: none while it is
    /// not drawn there.
    std::optional<Kelvo::Rect> GetDrawnAtTheEdge(const Kelvo::Camera& camera) const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    /// The arrow's measures on the screen at the depth that it is drawn at, in pixels.
    struct ScreenMeasures {
        Kelvo::Rect Screen;
        float Length = 0;
        float HalfWidth = 0;
        float Bounce = 0;
        /// The band along the screen's edges that holds the arrow, its bounce and its width.
        float Band = 0;
    };
    /// Where the arrow stands while its target is out of view: its tip at rest, and the way it points on the screen.
    struct EdgePlace {
        Kelvo::Vector2 Tip;
        Kelvo::Vector2 Way;
    };

    void CollectTargetBounds();
    void BuildVisuals();
    Ptr<Dependencies::OVR::Scripts::CrosshairComponent> FindCrosshair();
    ScreenMeasures MeasureOnScreen(const Kelvo::Camera& camera, float depth) const;
    /// Whether the aim point lies in front of the camera and inside the screen, by the pointer's half width: a window
    /// of degrees around the view direction reaches past the screen's corners, and past its sides in a wide window.
    bool IsInView(const Kelvo::Camera& camera, const ScreenMeasures& measures) const;
    void PlaceAtTheEdge(const Kelvo::Camera& camera, float depth, float now);
    EdgePlace FindEdgePlace(const Kelvo::Camera& camera, const ScreenMeasures& measures) const;
    /// The way from a point of the screen towards the aim point.
    Kelvo::Vector2 WayTowardsTheAim(const Kelvo::Camera& camera, Kelvo::Vector2 from) const;
    /// Whether the arrow at `place`, all the way that it bounces, and its line on from its tip to the screen's edge,
    /// lie over nothing that takes clicks but its target.
    bool IsClearAt(const EdgePlace& place, const ScreenMeasures& measures) const;

    Weak<Kelvo::GameObject> _arrow;
    Weak<Kelvo::GameObject> _pointer;
    Weak<Kelvo::Renderer> _arrowRenderer;
    Weak<Dependencies::OVR::Scripts::CrosshairComponent> _crosshair;
    Kelvo::Vector3 _offset{};
    bool _isSnapped = false;
    bool _wasSnapped = false;
    /// The depth that the arrow was put at in the frame before, which sizes it: none before its first frame.
    float _placedDepth = 0;
    bool _isTurning = false;
    float _turnStart = 0;
    std::optional<EdgePlace> _edgePlace;
    float _edgePlaceTime = 0;
};

} // namespace Zemra::Zarar::Components
