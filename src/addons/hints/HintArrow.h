#pragma once

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"

namespace Kelvo {
class Material;
class Mesh;
class Renderer;
} // namespace Kelvo

namespace Dependencies::OVR::Scripts {
class CrosshairComponent;
}

namespace Zemra::Zarar::Components {

/// A marker under the camera that leads the eye to a target: while the target lies outside a window around the
/// view direction, a bouncing arrow near the middle of the view points its way; inside it, a pointer shows on the
/// line of sight to the target, at the crosshair's depth.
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

    /// The window, in degrees to each side and up and down, for a camera of that aspect ratio and field of view.
    static Kelvo::Vector2 GetSnapWindow(float aspect, float fieldOfView);

    Weak<Kelvo::GameObject> Target;

    bool IsSnapped() const { return _isSnapped; }
    Ptr<Kelvo::GameObject> GetArrow() const { return _arrow; }
    Ptr<Kelvo::GameObject> GetPointer() const { return _pointer; }
    /// Where it points: the target's place less its offset from its bounds.
    Kelvo::Vector3 GetAimPoint() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void CollectTargetBounds();
    void BuildVisuals();
    Ptr<Dependencies::OVR::Scripts::CrosshairComponent> FindCrosshair();

    Weak<Kelvo::GameObject> _arrow;
    Weak<Kelvo::GameObject> _pointer;
    Weak<Kelvo::Renderer> _arrowRenderer;
    Weak<Dependencies::OVR::Scripts::CrosshairComponent> _crosshair;
    Kelvo::Vector3 _offset{};
    bool _isSnapped = false;
    bool _wasSnapped = false;
    bool _isTurning = false;
    float _turnStart = 0;
};

} // namespace Zemra::Zarar::Components
