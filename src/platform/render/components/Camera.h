#pragma once

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace Kelvo {

class RenderTexture;

/// `Skybox` shows the background colour while the render settings have no sky.
ENUM(CameraClearFlags, Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4);
ENUM(StereoTargetEyeMask, None, Left, Right, Both);

/// A component on a camera's object that reworks the camera's picture, with `Graphics::Blit`.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(RenderTexture& source, RenderTexture& destination) = 0;
};

/// Draws the scene as seen along its object's +z. Screen points are pixels from the bottom left, viewport points run
/// from 0 to 1, and the z of both is the distance in front of the camera.
class Camera : public Component {
    OBJECT(Camera, Component)

public:
    static constexpr std::string_view MainTag = "MainCamera";

    /// The first enabled camera whose object is tagged "MainCamera".
    static Ptr<Camera> GetMain();

    /// The enabled cameras, oldest first.
    static const std::vector<Ref<Camera>>& GetAll();

    bool SeesLayer(int layer) const { return Layers::IsInMask(layer, CullingMask); }

    /// The part of the screen or the target texture that the camera fills.
    Rect GetPixelRect() const;
    int GetPixelWidth() const { return static_cast<int>(GetPixelRect().width); }
    int GetPixelHeight() const { return static_cast<int>(GetPixelRect().height); }

    /// Width over height. It follows the pixel size unless it has been set.
    float GetAspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0; }

    /// The object's scale plays no part.
    Matrix4x4 GetWorldToCameraMatrix() const;
    Matrix4x4 GetProjectionMatrix() const;
    Matrix4x4 GetViewProjectionMatrix() const { return GetProjectionMatrix() * GetWorldToCameraMatrix(); }

    /// Turns points of the world into pixels, or into viewport points, as the camera stood and saw when it was made:
    /// its pose and projection are read once for all the points of an outline, not again for each of them.
    class Projector {
    public:
        Vector3 operator()(Vector3 point) const;
        /// Each of `points` taken by `pose` into the world and projected, into `projected`, which is as long: the
        /// pose and the eye's own place and turn made one matrix first, so that a point costs one product. The same
        /// as each point taken into the world and projected, but for the rounding.
        void operator()(const Matrix4x4& pose, std::span<const Vector3> points, std::span<Vector3> projected) const;

        /// Whether the two turn every point into the same one, to the last bit: all they are made of is equal, bit
        /// for bit, where -0 is not 0.
        bool operator==(const Projector& other) const;

    private:
        friend class Camera;
        /// A point in the eye's own space.
        Vector3 FromEye(Vector3 local) const;
        Vector3 _position;
        Quaternion _toLocal;
        Rect _pixels;
        float _aspect = 1;
        float _halfTangent = 0;
        bool _isOrthographic = false;
        float _orthographicSize = 0;
    };
    Projector GetScreenProjector() const { return GetProjector(GetPixelRect()); }
    Projector GetViewportProjector() const { return GetProjector({0, 0, 1, 1}); }

    Vector3 WorldToViewportPoint(Vector3 point) const { return GetViewportProjector()(point); }
    Vector3 WorldToScreenPoint(Vector3 point) const { return GetScreenProjector()(point); }
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;

    /// Rays start on the near plane.
    Ray ViewportPointToRay(Vector2 point) const;
    Ray ScreenPointToRay(Vector2 point) const;

    /// The direction in which the camera looks to see a point.
    Vector3 GetViewDirection(Vector3 point) const;

    /// Takes over all settings and the pose.
    void CopyFrom(const Camera& other);

    /// Cameras draw from the lowest depth to the highest.
    float Depth = 0;
    int CullingMask = Layers::AllMask;
    CameraClearFlags ClearFlags = CameraClearFlags::Skybox;
    Color BackgroundColor{0.19f, 0.3f, 0.47f, 0};
    /// Vertical, in degrees: at the framed shape, or at every shape when there is none.
    float FieldOfView = 60;
    /// The shape, width over height, that the view was framed for. A picture narrower than that shows the whole
    /// width that the field of view gives at that shape, and more above and below; one as wide or wider shows the
    /// whole height, and more at the sides. 0 keeps the height at every shape.
    float FramedAspect = 0;
    /// The vertical field of view that the picture shows, in degrees.
    float GetDrawnFieldOfView() const;
    bool IsOrthographic = false;
    /// Half the height that an orthographic camera sees.
    float OrthographicSize = 5;
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000;
    /// As shares of the screen or the target texture.
    Rect ViewportRect{0, 0, 1, 1};
    /// None draws to the screen.
    Ref<RenderTexture> TargetTexture;
    StereoTargetEyeMask StereoTargetEye = StereoTargetEyeMask::Both;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class FrameRenderer;

    /// Set while the camera draws for one eye of a headset.
    struct EyeView {
        Rect Viewport;
        Vector3 Offset;
    };

    /// What a ray from a screen point is made of, as bits, so that a ray is made again only when one of them changed.
    struct RayInputs {
        std::array<std::uint32_t, 12> Numbers{};
        std::uint64_t PoseVersion = 0;
        bool operator==(const RayInputs&) const = default;
    };

    /// What turns a point seen by the camera into a pixel, with the bits of what it was made from: the size of the
    /// screen or the target texture, the viewport, the field of view, the framed shape and the set aspect.
    struct Projection {
        std::array<std::uint32_t, 9> Inputs{};
        Rect Pixels;
        float Aspect = 1;
        /// The tangent of half the drawn field of view.
        float HalfTangent = 0;
    };

    /// Made again only when one of its inputs changed: a label placed among the things of a bench turns thousands of
    /// points into pixels in a frame.
    const Projection& GetProjection() const;
    Vector2 GetViewSizeAt(float distance) const;
    Projector GetProjector(const Rect& pixels) const;
    RayInputs GetRayInputs(Vector2 point, const Rect& pixels) const;

    float _aspect = 0;
    std::optional<EyeView> _eye;
    /// The pointer asks for the ray through one point in every frame, mostly of a camera that has not moved.
    mutable std::optional<std::pair<RayInputs, Ray>> _lastScreenRay;
    mutable std::optional<Projection> _projection;
};

} // namespace Kelvo
