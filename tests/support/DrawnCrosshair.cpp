/*
 * Finds the crosshair by comparing pictures and steers it by pointer moves alone, measuring again
 * after each move instead of trusting that the move had its full effect. Screen places count up
 * from the bottom while pointer moves count down from the top, so both loops turn the sign of y.
 * Both loops are bounded and end in FAIL, which leaves only the helper: the calling test goes on
 * unless it checks for a fatal failure.
 */
#include "support/DrawnCrosshair.h"

#include <gtest/gtest.h>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/pipeline/FrameRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Screen.h"
#include "support/PictureDifference.h"

namespace Testing {

using Kelvo::Vector2;

std::optional<Vector2> WhereTheCrosshairIsDrawn(Kelvo::GameObject& crosshair,
                                                const std::function<Kelvo::Image()>& draw) {
    const Kelvo::Image with = draw();
    const Ptr<Kelvo::Renderer> picture = crosshair.GetComponent<Kelvo::Renderer>();
    Kelvo::FrameRenderer* const frames = Kelvo::FrameRenderer::Find();
    if (!picture || !frames || !picture->IsEnabled()) {
        return std::nullopt;
    }
    // The same moment drawn again without the picture, and not the next frame: what moves by itself, as a bouncing
    // arrow, a flashing thing or the picture swelling over what a click acts on, stands as it stood, so that all that
    // differs is the picture, whole.
    picture->SetEnabled(false);
    frames->SkipFrame();
    const Kelvo::Image without = frames->CaptureScreen();
    // Shown again before anything can return, so that the next look finds the crosshair enabled.
    picture->SetEnabled(true);
    frames->SkipFrame();
    constexpr int Threshold = 24;
    const Kelvo::Rect box = BoxWherePicturesDiffer(with, without, Threshold);
    // An empty box means that hiding the crosshair changed nothing visible, for instance because
    // something covers it.
    if (box.width <= 0 || box.height <= 0) {
        return std::nullopt;
    }
    return box.Center();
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
        const Vector2 off = target() - *seen;
        if (off.Magnitude() < Near) {
            return;
        }
        // Far moves are cut to 60 and near ones go the whole way: if the crosshair follows
        // exactly, a distance of 150 is covered in moves of 60, 60 and 30.
        const Vector2 step = off.Magnitude() > LongestMove ? off.Normalized() * LongestMove : off;
        // Whole points, with y turned: a step of (3.4, -7.6) moves the pointer by (3, 8).
        moveBy({std::round(step.x), -std::round(step.y)});
    }
    const std::optional<Vector2> seen = WhereTheCrosshairIsDrawn(crosshair, draw);
    FAIL() << "the crosshair's picture does not come to " << target().x << ", " << target().y << ": it rests at "
           << (seen ? Format("{0}, {1}", seen->x, seen->y) : std::string("no place drawn"));
}

void TurnTheViewTowards(const std::function<Vector2()>& target, const std::function<void(Vector2)>& moveBy) {
    constexpr float Push = 60;
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    for (int push = 0; push < 60; ++push) {
        const Vector2 pixel = target();
        // In a picture 800 wide, a pixel left of 200 pushes left, one right of 600 pushes right,
        // and one between them leaves x alone.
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
