#include "support/DrawnCrosshair.h"

#include <gtest/gtest.h>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Screen.h"
#include "support/PictureDifference.h"

namespace Testing {

using Kelvo::Vector2;

std::optional<Vector2> WhereTheCrosshairIsDrawn(Kelvo::GameObject& crosshair,
                                                const std::function<Kelvo::Image()>& draw) {
    const Kelvo::Image with = draw();
    crosshair.SetActive(false);
    const Kelvo::Image without = draw();
    crosshair.SetActive(true);
    // What changes between the frames by itself, as a label that comes up meanwhile, is no part of it.
    const Kelvo::Image again = draw();
    constexpr int Threshold = 24;
    const std::vector<bool> itsOwn = PixelsWherePicturesDiffer(with, without, Threshold);
    const std::vector<bool> changing = PixelsWherePicturesDiffer(with, again, Threshold);
    Vector2 min{Kelvo::Mathf::Infinity, Kelvo::Mathf::Infinity};
    Vector2 max{-Kelvo::Mathf::Infinity, -Kelvo::Mathf::Infinity};
    for (int y = 0; y < with.Height; ++y) {
        for (int x = 0; x < with.Width; ++x) {
            const auto index = static_cast<std::size_t>(y * with.Width + x);
            if (itsOwn[index] && !changing[index]) {
                min = Vector2::Min(min, {static_cast<float>(x), static_cast<float>(y)});
                max = Vector2::Max(max, {static_cast<float>(x + 1), static_cast<float>(y + 1)});
            }
        }
    }
    if (min.x >= max.x) {
        return std::nullopt;
    }
    return (min + max) / 2;
}

void SteerTheDrawnCrosshairOnto(const std::function<Vector2()>& target, Kelvo::GameObject& crosshair,
                                const std::function<Kelvo::Image()>& draw, const std::function<void(Vector2)>& moveBy) {
    constexpr float Near = 2;
    constexpr float LongestMove = 60;
    for (int look = 0; look < 40; ++look) {
        const std::optional<Vector2> seen = WhereTheCrosshairIsDrawn(crosshair, draw);
        if (!seen) {
            FAIL() << "no crosshair is drawn for the learner to aim with";
        }
        const Vector2 pixel = target();
        const Vector2 off = pixel - *seen;
        // The picture swells and shrinks over what a click acts on, which moves what is seen of it by a few pixels:
        // a learner who cannot come nearer takes that for on it.
        if (off.Magnitude() < (look < 20 ? Near : 3 * Near)) {
            return;
        }
        const Vector2 step = off.Magnitude() > LongestMove ? off.Normalized() * LongestMove : off;
        moveBy({std::round(step.x), -std::round(step.y)});
    }
    FAIL() << "the crosshair's picture does not come to " << target().x << ", " << target().y;
}

void TurnTheViewTowards(const std::function<Vector2()>& target, const std::function<void(Vector2)>& moveBy) {
    constexpr float Push = 60;
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    for (int push = 0; push < 60; ++push) {
        const Vector2 pixel = target();
        const Vector2 side{pixel.x < width / 4 ? -1.0f : (pixel.x > width * 3 / 4 ? 1.0f : 0.0f),
                           pixel.y < height / 4 ? -1.0f : (pixel.y > height * 3 / 4 ? 1.0f : 0.0f)};
        if (side == Vector2::Zero) {
            return;
        }
        moveBy({side.x * Push, -side.y * Push});
    }
    FAIL() << "the view does not turn towards " << target().x << ", " << target().y;
}

} // namespace Testing
