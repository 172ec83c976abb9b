/*
 * Judges in pixels of the eye's picture whether a sleeve's end or a mere strip of glove would
 * show, and switches renderers off and on by such answers. `AimOutOfThePicture` tries one turned
 * direction after another and puts each to `EndsInThePicture`, so aiming and hiding share one idea
 * of what lies in the picture. `KeptSliver` stores the last answer of the sliver test with the
 * versions that it came from, and runs the full test only when one of them differs. `LeftOut`
 * remembers which renderers it disabled, so that undoing this touches no others.
 */
#include "views/player/hands/ShownAsAnArm.h"

#include "platform/scene/Transform.h"
#include "views/common/DrawnRects.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace Zemra::Zarar::Helpers::ShownAsAnArm {

namespace {

/// The box of pixels around the outlines of `renderers` in the eye's picture; none where they draw nothing or a point
/// of them lies behind the eye.
std::optional<Kelvo::Rect> PixelsAround(const Kelvo::Camera& eye, std::span<const Ptr<Kelvo::Renderer>> renderers) {
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : renderers) {
        renderer->AddOutermostOfOutline(outline);
    }
    return outline.empty() ? std::nullopt : Views::ScreenRectOf(outline, eye);
}

} // namespace

bool EndsInThePicture(const Kelvo::Camera& eye, Kelvo::Vector3 end, float radius) {
    const Kelvo::Camera::Projector picture = eye.GetScreenProjector();
    const Kelvo::Vector3 pixel = picture(end);
    // A point no farther off than the near plane is not drawn, so it counts as out of the picture
    // whatever its x and y are.
    if (pixel.z <= eye.NearClipPlane) {
        return false;
    }
    // The rim is a second point, `radius` to the eye's right, so the reach in pixels shrinks with
    // distance as the sleeve's end does. With a reach of 20 in a window that begins at 0, an end
    // at x = -15 still counts as in the picture, and one at -25 does not.
    const Kelvo::Vector3 rim = picture(end + eye.GetTransform().GetRight() * radius);
    const float reach = Kelvo::Vector2::Distance(pixel.XY(), rim.XY());
    const Kelvo::Rect window = eye.GetPixelRect();
    return pixel.x > window.x - reach && pixel.x < window.Max().x + reach && pixel.y > window.y - reach &&
           pixel.y < window.Max().y + reach;
}

std::optional<Kelvo::Vector3> AimOutOfThePicture(const Kelvo::Camera& eye, Kelvo::Vector3 wrist, Kelvo::Vector3 wanted,
                                                 float length, float radius) {
    if (wanted.SqrMagnitude() <= 0 || length <= 0) {
        return std::nullopt;
    }
    const Kelvo::Vector3 way = wanted.Normalized();
    if (!EndsInThePicture(eye, wrist + way * length, radius)) {
        return wanted;
    }
    const Kelvo::Transform& seen = eye.GetTransform();
    const Kelvo::Vector3 down = -seen.GetUp();
    const float side = Kelvo::Vector3::Dot(wrist - seen.GetPosition(), seen.GetRight()) >= 0 ? 1.0f : -1.0f;
    const std::array<Kelvo::Vector3, 2> towards{down, (down + seen.GetRight() * side).Normalized()};
    constexpr int Steps = 8;
    // Each step leans an eighth further from the wanted way, and straight down is tried before
    // down and out, so the first direction that clears the picture is the least turned of those
    // tried. Opposite directions can cancel to zero halfway, which the magnitude test skips. The
    // result keeps the length of `wanted`, not that of the sleeve.
    for (int step = 1; step <= Steps; ++step) {
        const float share = static_cast<float>(step) / Steps;
        for (const Kelvo::Vector3 toward : towards) {
            const Kelvo::Vector3 turned = Kelvo::Vector3::Lerp(way, toward, share);
            if (turned.SqrMagnitude() > 0 && !EndsInThePicture(eye, wrist + turned.Normalized() * length, radius)) {
                return turned.Normalized() * wanted.Magnitude();
            }
        }
    }
    return std::nullopt;
}

bool ShowsAsASliver(const Kelvo::Camera& eye, std::span<const Ptr<Kelvo::Renderer>> glove,
                    std::span<const Ptr<Kelvo::Renderer>> before) {
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : glove) {
        renderer->AddOutline(outline);
    }
    const Kelvo::Camera::Projector picture = eye.GetScreenProjector();
    const Kelvo::Rect window = eye.GetPixelRect();
    const std::optional<Kelvo::Rect> cover = PixelsAround(eye, before);
    // The points of the glove, and those of them that lie in the picture clear of what the hand holds up before it.
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // The bounds start inside out, so that the first point sets both ends. If no point shows,
    // `shownHigh` stays below `shownLow`, which is how the case of a fully covered or cut-off
    // glove is told further down.
    Kelvo::Vector2 high = -low;
    Kelvo::Vector2 shownLow = low;
    Kelvo::Vector2 shownHigh = high;
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 pixel = picture(point);
        if (pixel.z <= eye.NearClipPlane) {
            return false;
        }
        low = Kelvo::Vector2::Min(low, pixel.XY());
        high = Kelvo::Vector2::Max(high, pixel.XY());
        if (window.Contains(pixel.XY()) && !(cover && cover->Contains(pixel.XY()))) {
            shownLow = Kelvo::Vector2::Min(shownLow, pixel.XY());
            shownHigh = Kelvo::Vector2::Max(shownHigh, pixel.XY());
        }
    }
    const Kelvo::Rect drawn = Kelvo::Rect::FromMinMax(low, high);
    const bool isInSight = !outline.empty() && drawn.x < window.Max().x && drawn.Max().x > window.x &&
                           drawn.y < window.Max().y && drawn.Max().y > window.y;
    if (!isInSight || drawn.width <= 0 || drawn.height <= 0) {
        return false;
    }
    if (shownHigh.x < shownLow.x) {
        return true;
    }
    // A strip thinner than a quarter of the hand, with a twentieth more for the pixels that lie between its points.
    constexpr float Least = 0.3f;
    // One thin direction is enough: of a glove drawn 100 pixels wide, 29 shown make a sliver even
    // if its whole height shows.
    return shownHigh.x - shownLow.x < Least * drawn.width || shownHigh.y - shownLow.y < Least * drawn.height;
}

bool KeptSliver::ShowsAsASliver(const Kelvo::Camera& eye, const Kelvo::Transform& container,
                                std::span<const Ptr<Kelvo::Renderer>> glove,
                                const std::function<std::vector<Ptr<Kelvo::Renderer>>()>& before) {
    Inputs inputs{.EyePose = eye.GetTransform().GetVersion(),
                  .Picture = eye.GetScreenProjector(),
                  .Held = container.GetVersion(),
                  .HeldCount = container.GetChildCount()};
    inputs.Parts.reserve(glove.size());
    for (const Ptr<Kelvo::Renderer>& part : glove) {
        inputs.Parts.push_back(part->GetTransform().GetVersion());
    }
    // `before` is called only here, so its search costs nothing in a frame where the inputs
    // compare equal.
    if (!_last || !(_last->first == inputs)) {
        const bool isSliver = ShownAsAnArm::ShowsAsASliver(eye, glove, before());
        _last.emplace(std::move(inputs), isSliver);
    }
    return _last->second;
}

void LeftOut::Set(std::span<const Ptr<Kelvo::Renderer>> renderers, bool isLeftOut) {
    // A call with the state it already has does nothing, so a renderer that joins `renderers`
    // later is not switched until the state changes.
    if (isLeftOut == _isLeftOut) {
        return;
    }
    _isLeftOut = isLeftOut;
    if (isLeftOut) {
        for (const Ptr<Kelvo::Renderer>& renderer : renderers) {
            if (renderer->IsEnabled()) {
                renderer->SetEnabled(false);
                _switchedOff.emplace_back(renderer.Get());
            }
        }
        return;
    }
    // The references are weak: a renderer destroyed while it was left out is passed over.
    for (const Weak<Kelvo::Renderer>& switched : _switchedOff) {
        if (const Ptr<Kelvo::Renderer> renderer = switched) {
            renderer->SetEnabled(true);
        }
    }
    _switchedOff.clear();
}

} // namespace Zemra::Zarar::Helpers::ShownAsAnArm
