/*
 * Measures where a hand's renderers land on the screen and judges whether enough of the hand, and
 * of what it holds, can be seen. Renderer outlines are projected through the main camera into
 * pixels, with y growing upwards from the window's lower edge, and the resulting rectangles go to
 * checks that return assertion results. One check works on captured pictures instead, comparing a
 * frame with the glove to one without it. A separate watcher hooks into the end of each frame and
 * gathers faults about sleeves while a moment is named. The functions that project need a main
 * camera, and a rectangle holds only for the window size and pose at which it was taken.
 */
#include "support/HandInTheWindow.h"

#include "kit/text/Format.h"
#include "platform/render/components/Camera.h"
#include "platform/render/components/Renderer.h"
#include "platform/render/pipeline/Graphics.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Loop.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/system/Screen.h"
#include "platform/window/Window.h"
#include "support/DrawingTest.h"
#include "support/PictureDifference.h"
#include "support/RunningLab.h"
#include "support/SceneTest.h"
#include "support/Testing.h"

#include <limits>

namespace Testing {

namespace {

/// The rectangle of pixels around the outlines of the renderers under `root` that `isCounted` takes.
std::optional<Kelvo::Rect> DrawnRectOf(const Kelvo::GameObject& root,
                                       const std::function<bool(const Kelvo::Transform&)>& isCounted) {
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : root.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (renderer->IsEnabled() && renderer->GetGameObject().GetName() != "Shadow" &&
            isCounted(renderer->GetTransform())) {
            renderer->AddOutline(outline);
        }
    }
    if (outline.empty()) {
        return std::nullopt;
    }
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // The bounds start inverted, at the largest and the lowest float, so the first point sets
    // both.
    Kelvo::Vector2 high = -low;
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 pixel = eye.WorldToScreenPoint(point);
        // Behind the eye, it is nowhere in the picture.
        if (pixel.z <= eye.NearClipPlane) {
            // One such point is enough to give up the whole rectangle, because a perspective
            // projection of it gives no usable pixel. The rectangle returned lies far to the left
            // of the window, so IsShownInTheWindow fails on it rather than taking it for undrawn.
            return Kelvo::Rect{-1e6f, -1e6f, 1, 1};
        }
        low = Kelvo::Vector2::Min(low, {pixel.x, pixel.y});
        high = Kelvo::Vector2::Max(high, {pixel.x, pixel.y});
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

// Climbs the parents from the part itself and stops before the hand, so a part that bears the name
// counts as under it, while the hand's own name never does.
bool IsUnder(const Kelvo::Transform& part, const Kelvo::GameObject& hand, std::string_view name) {
    for (Ptr<const Kelvo::Transform> up = &part; up && up != &hand.GetTransform(); up = up->GetParent()) {
        if (up->GetGameObject().GetName() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

// The shapes run from 1280x1024, 1.25 times as wide as high, to 2560x1080, about 2.37 times.
std::vector<Kelvo::Vector2> WindowsOfLearners() {
    return {{800, 600},   {1024, 768},  {1152, 864},  {1280, 960},  {1600, 1200}, {1280, 1024}, {1280, 800},
            {1440, 900},  {1680, 1050}, {1920, 1200}, {960, 540},   {1280, 720},  {1366, 768},  {1600, 900},
            {1920, 1080}, {1024, 600},  {2560, 1440}, {2560, 1080}, {1600, 1000}};
}

std::optional<Kelvo::Rect> DrawnRectOfTheHandItself(const Kelvo::GameObject& hand) {
    return DrawnRectOf(hand, [&hand](const Kelvo::Transform& part) {
        return !IsUnder(part, hand, "Forearm") && !IsUnder(part, hand, "Container");
    });
}

// Unlike DrawnRectOfTheHandItself, this cuts the outline off at the window's lower edge. The sides
// and the top are not cut, so the rectangle can still reach past them.
std::optional<Kelvo::Rect> ShownRectOfTheHandItself(const Kelvo::GameObject& hand) {
    const Kelvo::Camera& eye = *Kelvo::Camera::GetMain();
    std::vector<Kelvo::Vector3> outline;
    for (const Ptr<Kelvo::Renderer>& renderer : hand.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (renderer->IsEnabled() && renderer->GetGameObject().GetName() != "Shadow" &&
            !IsUnder(renderer->GetTransform(), hand, "Forearm") &&
            !IsUnder(renderer->GetTransform(), hand, "Container")) {
            renderer->AddOutline(outline);
        }
    }
    std::vector<Kelvo::Vector2> above;
    std::vector<Kelvo::Vector2> below;
    for (const Kelvo::Vector3 point : outline) {
        const Kelvo::Vector3 pixel = eye.WorldToScreenPoint(point);
        (pixel.y >= 0 ? above : below).emplace_back(pixel.x, pixel.y);
    }
    // Empty both when nothing is drawn and when the whole outline lies below the window.
    if (above.empty()) {
        return std::nullopt;
    }
    Kelvo::Vector2 low{std::numeric_limits<float>::max(), 0};
    Kelvo::Vector2 high{std::numeric_limits<float>::lowest(), 0};
    const auto take = [&](Kelvo::Vector2 pixel) {
        low = Kelvo::Vector2::Min(low, pixel);
        high = Kelvo::Vector2::Max(high, pixel);
    };
    // With points below, the hull crosses the lower edge, so the rectangle starts at 0. Without
    // them its bottom is the lowest point, which the loop finds from the largest float down.
    low.y = below.empty() ? std::numeric_limits<float>::max() : 0;
    for (const Kelvo::Vector2 pixel : above) {
        take(pixel);
        // Where the lower edge cuts the hull: on a line from a point above it to one below it.
        for (const Kelvo::Vector2 under : below) {
            // From (100, 30) to (160, -10) the line crosses at 100 + 60 * 30 / 40 = 145. The
            // divisor is never zero, since one end has y of at least 0 and the other less. Pairing
            // every point above with every point below needs no hull to be built: each crossing
            // lies inside the hull, and the outermost ones are among them.
            take({pixel.x + (under.x - pixel.x) * pixel.y / (pixel.y - under.y), 0});
        }
    }
    return Kelvo::Rect::FromMinMax(low, high);
}

std::optional<Kelvo::Rect> DrawnRectOfWhatTheHandHolds(const Kelvo::GameObject& hand) {
    return DrawnRectOf(hand, [&hand](const Kelvo::Transform& part) { return IsUnder(part, hand, "Container"); });
}

testing::AssertionResult IsShownInTheWindow(const std::optional<Kelvo::Rect>& drawn, const std::string& what,
                                            float shareAbove) {
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    const std::string window = Format("{0}x{1}", width, height);
    if (!drawn) {
        return testing::AssertionFailure() << window << ": " << what << " is not drawn";
    }
    // Half a pixel for the rounding of the edges.
    constexpr float Pixel = 0.5f;
    // Only the lower edge may be crossed by more than the rounding. A rectangle from y = -100 to
    // 100 has 100 of its 200 pixels above it and passes with a share of 0.5; one from -120 to 80
    // has 80 and fails.
    const float above = std::min(drawn->Max().y, height) - std::max(drawn->y, 0.0f);
    if (drawn->x < -Pixel || drawn->Max().x > width + Pixel || drawn->Max().y > height + Pixel ||
        above < drawn->height * shareAbove) {
        return testing::AssertionFailure()
               << window << ": " << what << " is drawn at " << drawn->ToString() << ", out of the window";
    }
    return testing::AssertionSuccess();
}

void ExpectTheHandShownInEveryWindow(Kelvo::Window& window, Kelvo::Vector2 size, const Kelvo::GameObject& hand,
                                     const std::string& moment,
                                     const std::function<void(const std::string&)>& picture) {
    for (const Kelvo::Vector2 shape : WindowsOfLearners()) {
        window.Resize(static_cast<int>(shape.x), static_cast<int>(shape.y));
        // The rectangles depend on the new size, so frames run before anything is measured.
        SceneTest::RunFrames(2);
        const std::optional<Kelvo::Rect> held = DrawnRectOfWhatTheHandHolds(hand);
        // An empty hand must show half of its height, a hand that holds something only a quarter,
        // as the held thing is then checked too.
        EXPECT_TRUE(IsShownInTheWindow(DrawnRectOfTheHandItself(hand), moment + ", the hand", held ? 0.25f : 0.5f));
        if (held) {
            EXPECT_TRUE(IsShownInTheWindow(held, moment + ", what the hand holds"));
        }
        // Called for every shape, even after a failed expectation, so the function passed in must
        // not be empty.
        picture(moment);
    }
    window.Resize(static_cast<int>(size.x), static_cast<int>(size.y));
    SceneTest::RunFrames(2);
}

testing::AssertionResult IsWholeOrOutOfThePicture(const Kelvo::GameObject& hand, const std::string& what) {
    const std::optional<Kelvo::Rect> drawn = DrawnRectOfTheHandItself(hand);
    if (!drawn) {
        return testing::AssertionSuccess();
    }
    // What shows of the glove: the pixels that it changes, as the picture's edges and what stands before it leave it.
    std::vector<Ptr<Kelvo::Renderer>> glove;
    // Gathering only the enabled renderers first means that the ones switched on again below are
    // exactly those that were on. Shadow, forearm and held things stay in both pictures and so do
    // not count as glove.
    for (const Ptr<Kelvo::Renderer>& renderer : hand.GetComponentsInChildren<Kelvo::Renderer>()) {
        if (renderer->IsEnabled() && renderer->GetGameObject().GetName() != "Shadow" &&
            !IsUnder(renderer->GetTransform(), hand, "Forearm") &&
            !IsUnder(renderer->GetTransform(), hand, "Container")) {
            glove.push_back(renderer);
        }
    }
    // Each change needs a frame before it reaches a capture. The scene should stand still
    // meanwhile, since anything else that changes between the two captures widens the box.
    SceneTest::RunFrames(1);
    const Kelvo::Image with = Kelvo::Graphics::CaptureScreen().value();
    for (const Ptr<Kelvo::Renderer>& renderer : glove) {
        renderer->SetEnabled(false);
    }
    SceneTest::RunFrames(1);
    const Kelvo::Image without = Kelvo::Graphics::CaptureScreen().value();
    for (const Ptr<Kelvo::Renderer>& renderer : glove) {
        renderer->SetEnabled(true);
    }
    SceneTest::RunFrames(1);
    const Kelvo::Rect shown = BoxWherePicturesDiffer(with, without);
    // No differing pixel means that the glove is outside the picture or wholly covered, which is
    // accepted.
    if (shown.width <= 0 || shown.height <= 0) {
        return testing::AssertionSuccess();
    }
    // A hand may come into the picture at its lower edge or at a corner, as an arm does there, but a quarter of its
    // width and of its height show: a thinner strip of it is a sliver.
    if (shown.width < 0.25f * drawn->width || shown.height < 0.25f * drawn->height) {
        return testing::AssertionFailure()
               << Format("{0}x{1}", Kelvo::Screen::GetWidth(), Kelvo::Screen::GetHeight()) << ": of " << what
               << ", drawn at " << drawn->ToString() << ", only a sliver shows, at " << shown.ToString();
    }
    return testing::AssertionSuccess();
}

EverySleeveAtEveryFrame::EverySleeveAtEveryFrame() : _look(Owner(), [this] { Look(); }) {
    Kelvo::Loop::Subscribe(Kelvo::Loop::Phase::EndOfFrame, _look);
}

// The handler captures this object, so it must leave the loop before the object goes.
EverySleeveAtEveryFrame::~EverySleeveAtEveryFrame() {
    Kelvo::Loop::Unsubscribe(Kelvo::Loop::Phase::EndOfFrame, _look);
}

void EverySleeveAtEveryFrame::Look() {
    const Ptr<Kelvo::Camera> eye = Kelvo::Camera::GetMain();
    // An empty moment pauses the watch, and such frames are not counted as looked at.
    if (_moment.empty() || !eye) {
        return;
    }
    const auto width = static_cast<float>(Kelvo::Screen::GetWidth());
    const auto height = static_cast<float>(Kelvo::Screen::GetHeight());
    bool isLooked = false;
    for (const Ptr<Kelvo::Renderer>& renderer : Kelvo::FindObjectsOfType<Kelvo::Renderer>()) {
        if (renderer->GetGameObject().GetName() != "Forearm" || !renderer->IsEnabled() ||
            !renderer->GetGameObject().IsActiveInHierarchy()) {
            continue;
        }
        Ptr<Kelvo::Transform> elbow;
        for (int child = 0; child < renderer->GetTransform().GetChildCount(); ++child) {
            if (renderer->GetTransform().GetChild(child).GetGameObject().GetName() == "Elbow") {
                elbow = &renderer->GetTransform().GetChild(child);
            }
        }
        // A sleeve without a direct child named "Elbow" has no known end; it is neither judged nor
        // counted.
        if (!elbow) {
            continue;
        }
        isLooked = true;
        const Kelvo::Vector3 end = eye->WorldToScreenPoint(elbow->GetPosition());
        // An end behind the near plane is not in the picture, whatever its x and y say. The list
        // stops at ten faults, so a sleeve that stays wrong for many frames does not flood it.
        if (end.z > eye->NearClipPlane && end.x >= 0 && end.x <= width && end.y >= 0 && end.y <= height &&
            _faults.size() < 10) {
            _faults.push_back(
                Format("{0}, {1}x{2}, {3}: the sleeve ends in the picture at ({4}, {5}), {6} m before the eye", _moment,
                       width, height, OpenTask(), end.x, end.y, end.z));
            // Only the first fault takes a picture.
            if (_faults.size() == 1) {
                CapturePicture(Format("sleeve-ending-in-the-picture-{0}", _moment));
            }
        }
    }
    // Counts frames in which at least one sleeve was judged, not sleeves, which tells an empty
    // fault list apart from a watch that never saw one.
    _looked += isLooked ? 1 : 0;
}

} // namespace Testing
