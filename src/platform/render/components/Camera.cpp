/*
 * Converts between world, viewport and pixel space, and keeps the list of enabled cameras.
 * GetProjection derives the pixel rectangle, the aspect and the half tangent, on which the
 * matrices, view sizes and projectors build. Points go from the world to the picture through a
 * Projector, and back through ViewportToWorldPoint, from which the rays are made as well. The
 * projection and the last screen ray are cached by const methods, so one camera must not be asked
 * from several threads at once without a lock.
 */
#include "platform/render/components/Camera.h"

#include "platform/render/textures/Texture.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"

#include <array>
#include <bit>
#include <cmath>

namespace Kelvo {
namespace {

struct EnabledCameras {
    std::vector<Ref<Camera>> All;
};

/// The vertical field of view that a picture of that shape shows, of a view framed for another.
float DrawnFieldOfView(float fieldOfView, float framedAspect, float aspect) {
    if (framedAspect <= 0 || aspect >= framedAspect) {
        return fieldOfView;
    }
    // Keeps the width by scaling the height: 90 degrees framed at aspect 2 but drawn at 1 doubles
    // the tangent from 1 to 2, which gives about 127 degrees.
    const float halfTangent = std::tan(fieldOfView * Mathf::Deg2Rad / 2) * framedAspect / aspect;
    return 2 * std::atan(halfTangent) * Mathf::Rad2Deg;
}

} // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    // "Aspect" stands for the value that was set, with 0 for none, not for the one that GetAspect
    // works out.
    type.Field("Depth", &Camera::Depth)
        .Field("CullingMask", &Camera::CullingMask)
        .Field("ClearFlags", &Camera::ClearFlags)
        .Field("BackgroundColor", &Camera::BackgroundColor)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("FramedAspect", &Camera::FramedAspect)
        .Field("IsOrthographic", &Camera::IsOrthographic)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("ViewportRect", &Camera::ViewportRect)
        .Field("TargetTexture", &Camera::TargetTexture)
        .Field("StereoTargetEye", &Camera::StereoTargetEye)
        .Field("Aspect", &Camera::_aspect);
}

Ptr<Camera> Camera::GetMain() {
    // If several cameras carry the tag, the oldest enabled one wins.
    for (const Ref<Camera>& camera : GetAll()) {
        if (camera->GetGameObject().CompareTag(MainTag)) {
            return camera;
        }
    }
    return nullptr;
}

const std::vector<Ref<Camera>>& Camera::GetAll() {
    // This is the live list: a camera enabled or disabled during a loop over it changes the vector
    // and invalidates the iterators.
    return Global<EnabledCameras>().All;
}

const Camera::Projection& Camera::GetProjection() const {
    const int width = TargetTexture ? TargetTexture->GetWidth() : Screen::GetWidth();
    const int height = TargetTexture ? TargetTexture->GetHeight() : Screen::GetHeight();
    // The eye's viewport takes the place of the camera's own and is among the inputs below, so a
    // switch of eyes that changes it remakes the projection.
    const Rect viewport = _eye ? _eye->Viewport : ViewportRect;
    // Compared as bits, a NaN equals itself and does not force a remake at every call.
    const auto bits = [](float number) { return std::bit_cast<std::uint32_t>(number); };
    // Whatever the calculation below reads has to be listed here, or the cached projection would
    // stay in use after that value changed.
    const std::array<std::uint32_t, 9> inputs{static_cast<std::uint32_t>(width),
                                              static_cast<std::uint32_t>(height),
                                              bits(viewport.x),
                                              bits(viewport.y),
                                              bits(viewport.width),
                                              bits(viewport.height),
                                              bits(FieldOfView),
                                              bits(FramedAspect),
                                              bits(_aspect)};
    // Compared one by one: asked for every point that the camera turns into a pixel, a call to compare memory
    // would cost more than the comparison.
    const auto isMadeFrom = [&](const Projection& made) {
        for (size_t index = 0; index < inputs.size(); ++index) {
            if (made.Inputs[index] != inputs[index]) {
                return false;
            }
        }
        return true;
    };
    if (_projection && isMadeFrom(*_projection)) {
        return *_projection;
    }
    const auto toPixels = [&](Vector2 share) {
        // Edges are rounded, not sizes, so two viewports that share an edge meet without a gap: at
        // a width of 1000, a share of 0.3333 is pixel 333 for both.
        return Vector2{Mathf::Round(Mathf::Clamp01(share.x) * static_cast<float>(width)),
                       Mathf::Round(Mathf::Clamp01(share.y) * static_cast<float>(height))};
    };
    // Callers get a reference into the cache, whose content lasts only until the next remake.
    Projection& made = _projection.emplace(Projection{.Inputs = inputs});
    const Vector2 corner = toPixels(viewport.Min());
    // At least one pixel each way, which keeps the divisions by width and height here and in the
    // screen conversions from dividing by zero.
    made.Pixels = Rect::FromMinMax(corner, Vector2::Max(toPixels(viewport.Max()), corner + Vector2::One));
    made.Aspect = _aspect > 0 ? _aspect : made.Pixels.width / made.Pixels.height;
    // Needs the aspect from the line above, since a picture narrower than the framed shape has a
    // larger field of view.
    made.HalfTangent = std::tan(DrawnFieldOfView(FieldOfView, FramedAspect, made.Aspect) * Mathf::Deg2Rad / 2);
    return made;
}

Rect Camera::GetPixelRect() const {
    return GetProjection().Pixels;
}

float Camera::GetAspect() const {
    return GetProjection().Aspect;
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    // The eye's offset is given along the camera's own axes, so it is turned into world directions
    // first.
    const Vector3 eye =
        GetTransform().GetPosition() + GetTransform().TransformDirection(_eye ? _eye->Offset : Vector3::Zero);
    return Matrix4x4::Rotate(GetTransform().GetRotation().Inverse()) * Matrix4x4::Translate(-eye);
}

float Camera::GetDrawnFieldOfView() const {
    return DrawnFieldOfView(FieldOfView, FramedAspect, GetAspect());
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    if (!IsOrthographic) {
        return Matrix4x4::Perspective(GetDrawnFieldOfView(), GetAspect(), NearClipPlane, FarClipPlane);
    }
    // An orthographic view is equally large at every distance, so 0 serves as well as any other.
    const Vector2 half = GetViewSizeAt(0) / 2;
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, NearClipPlane, FarClipPlane);
}

Vector3 Camera::Projector::operator()(Vector3 point) const {
    return FromEye(_toLocal * (point - _position));
}

void Camera::Projector::operator()(const Matrix4x4& pose, std::span<const Vector3> points,
                                   std::span<Vector3> projected) const {
    // Checked before the loop, so that a mismatch leaves the output untouched.
    if (projected.size() != points.size()) {
        throw ArgumentException("{0} points cannot be projected into room for {1}.", points.size(), projected.size());
    }
    const Matrix4x4 toEye = Matrix4x4::Rotate(_toLocal) * Matrix4x4::Translate(-_position) * pose;
    for (size_t index = 0; index < points.size(); ++index) {
        projected[index] = FromEye(toEye.MultiplyPoint3x4(points[index]));
    }
}

Vector3 Camera::Projector::FromEye(Vector3 local) const {
    // In perspective the visible height grows with depth. With aspect 2 and half tangent 0.5, the
    // point (1,0,4) sees a view of 8 by 4 and lands at viewport (0.625,0.5). Behind the camera the
    // size turns negative and mirrors the point, so callers have to look at the sign of z.
    const float halfHeight = _isOrthographic ? _orthographicSize : local.z * _halfTangent;
    const Vector2 size = Vector2{_aspect, 1} * (2 * halfHeight);
    // A point level with a perspective eye has no place in the picture; it gets the corner of the
    // rectangle and depth 0 instead of a division by zero.
    const Vector3 viewport =
        size.y == 0 ? Vector3::Zero : Vector3{local.x / size.x + 0.5f, local.y / size.y + 0.5f, local.z};
    return {_pixels.x + viewport.x * _pixels.width, _pixels.y + viewport.y * _pixels.height, viewport.z};
}

bool Camera::Projector::operator==(const Projector& other) const {
    // A member added to Projector has to join this list, or projectors that differ in it would
    // count as equal.
    const auto bits = [](const Projector& projector) {
        return std::array{std::bit_cast<std::uint32_t>(projector._position.x),
                          std::bit_cast<std::uint32_t>(projector._position.y),
                          std::bit_cast<std::uint32_t>(projector._position.z),
                          std::bit_cast<std::uint32_t>(projector._toLocal.x),
                          std::bit_cast<std::uint32_t>(projector._toLocal.y),
                          std::bit_cast<std::uint32_t>(projector._toLocal.z),
                          std::bit_cast<std::uint32_t>(projector._toLocal.w),
                          std::bit_cast<std::uint32_t>(projector._pixels.x),
                          std::bit_cast<std::uint32_t>(projector._pixels.y),
                          std::bit_cast<std::uint32_t>(projector._pixels.width),
                          std::bit_cast<std::uint32_t>(projector._pixels.height),
                          std::bit_cast<std::uint32_t>(projector._aspect),
                          std::bit_cast<std::uint32_t>(projector._halfTangent),
                          std::bit_cast<std::uint32_t>(projector._orthographicSize),
                          static_cast<std::uint32_t>(projector._isOrthographic)};
    };
    return bits(*this) == bits(other);
}

Camera::Projector Camera::GetProjector(const Rect& pixels) const {
    const Projection& projection = GetProjection();
    Projector made;
    made._position = GetTransform().GetPosition();
    made._toLocal = GetTransform().GetRotation().Inverse();
    // The rectangle alone decides the space of the results: pixels for the screen projector, 0 to
    // 1 for the viewport projector.
    made._pixels = pixels;
    made._aspect = projection.Aspect;
    made._halfTangent = projection.HalfTangent;
    made._isOrthographic = IsOrthographic;
    made._orthographicSize = OrthographicSize;
    return made;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    // Undoes Projector::FromEye: in a view of 8 by 4 at depth 4, viewport (0.625,0.5) is 0.125 * 8
    // = 1 to the right of the axis.
    const Vector2 offset = Vector2::Scale(point.XY() - Vector2::One / 2, GetViewSizeAt(point.z));
    return GetTransform().GetPosition() + GetTransform().TransformDirection(Vector3::FromXY(offset, point.z));
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect pixels = GetPixelRect();
    return {pixels.x + point.x * pixels.width, pixels.y + point.y * pixels.height, point.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect pixels = GetPixelRect();
    return {(point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height, point.z};
}

Ray Camera::ViewportPointToRay(Vector2 point) const {
    // Aims through a point at depth 1, because at depth 0 a perspective view shrinks to the eye
    // itself and leaves no direction.
    const Vector3 direction = GetViewDirection(ViewportToWorldPoint(Vector3::FromXY(point, 1)));
    return {ViewportToWorldPoint(Vector3::FromXY(point, NearClipPlane)), direction};
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    const Rect pixels = GetPixelRect();
    const RayInputs inputs = GetRayInputs(point, pixels);
    // Only the latest ray is kept, so asking for two points in turn makes both anew each time.
    if (_lastScreenRay && _lastScreenRay->first == inputs) {
        return _lastScreenRay->second;
    }
    const Vector2 viewport{(point.x - pixels.x) / pixels.width, (point.y - pixels.y) / pixels.height};
    const Ray ray = ViewportPointToRay(viewport);
    _lastScreenRay.emplace(inputs, ray);
    return ray;
}

Camera::RayInputs Camera::GetRayInputs(Vector2 point, const Rect& pixels) const {
    const auto bits = [](float number) { return std::bit_cast<std::uint32_t>(number); };
    // The pose goes in as the transform's version, so the cached ray relies on that number
    // changing with every move. The far plane is left out because no ray depends on it.
    return {.Numbers = {bits(point.x), bits(point.y), bits(pixels.x), bits(pixels.y), bits(pixels.width),
                        bits(pixels.height), bits(FieldOfView), bits(OrthographicSize), bits(NearClipPlane),
                        bits(_aspect), bits(FramedAspect), IsOrthographic},
            .PoseVersion = GetTransform().GetVersion()};
}

Vector3 Camera::GetViewDirection(Vector3 point) const {
    // Orthographic rays all run parallel, while perspective rays spread from the camera's
    // position.
    return IsOrthographic ? GetTransform().GetForward() : (point - GetTransform().GetPosition()).Normalized();
}

void Camera::CopyFrom(const Camera& other) {
    // A new setting has to be added to this list by hand. The eye view stays behind, and so do the
    // caches, which check their own inputs at the next use.
    Depth = other.Depth;
    CullingMask = other.CullingMask;
    ClearFlags = other.ClearFlags;
    BackgroundColor = other.BackgroundColor;
    FieldOfView = other.FieldOfView;
    FramedAspect = other.FramedAspect;
    IsOrthographic = other.IsOrthographic;
    OrthographicSize = other.OrthographicSize;
    NearClipPlane = other.NearClipPlane;
    FarClipPlane = other.FarClipPlane;
    ViewportRect = other.ViewportRect;
    TargetTexture = other.TargetTexture;
    StereoTargetEye = other.StereoTargetEye;
    _aspect = other._aspect;
    GetTransform().SetPositionAndRotation(other.GetTransform().GetPosition(), other.GetTransform().GetRotation());
}

void Camera::OnEnable() {
    std::vector<Ref<Camera>>& cameras = Global<EnabledCameras>().All;
    const auto age = [](const Ref<Camera>& camera) { return camera->GetSerial(); };
    // Sorted by serial, not by the time of enabling: a camera with serial 5 returns to its place
    // between 3 and 8 after being switched off and on, so the choice in GetMain does not depend on
    // that.
    cameras.emplace(std::ranges::upper_bound(cameras, GetSerial(), {}, age), this);
}

void Camera::OnDisable() {
    std::erase(Global<EnabledCameras>().All, this);
}

Vector2 Camera::GetViewSizeAt(float distance) const {
    const Projection& projection = GetProjection();
    // The half tangent is the half height at distance 1, so the distance scales it: 0.5 at
    // distance 4 gives a half height of 2.
    const float halfHeight = IsOrthographic ? OrthographicSize : distance * projection.HalfTangent;
    return Vector2{projection.Aspect, 1} * (2 * halfHeight);
}

} // namespace Kelvo
