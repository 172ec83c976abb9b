#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

#include <functional>

#include "kit/Kit.h"

namespace Kelvo {
class GameObject;
class Window;
} // namespace Kelvo

namespace Testing {

/// The shapes of window that learners have, from 800x600 to 2560x1080: 4:3, 5:4, 16:10, 16:9 and 21:9.
std::vector<Kelvo::Vector2> WindowsOfLearners();

/// Where the main camera draws a hand of the player itself: its glove, as the whole of its outline lies, without its
/// sleeve, which runs out of the picture towards the elbow, and without what it holds.
std::optional<Kelvo::Rect> DrawnRectOfTheHandItself(const Kelvo::GameObject& hand);

/// Where the main camera draws what shows of a hand of the player itself above the window's lower edge, which may cut
/// its glove: the rectangle around the part of its outline's hull that lies above it; none where nothing does.
std::optional<Kelvo::Rect> ShownRectOfTheHandItself(const Kelvo::GameObject& hand);

/// Where the main camera draws what a hand holds, as the whole of its outline lies; none while it holds nothing.
std::optional<Kelvo::Rect> DrawnRectOfWhatTheHandHolds(const Kelvo::GameObject& hand);

/// Whether what is drawn at `drawn` shows in the window as a resting hand or what it holds must: whole from side to
/// side, its top within the window, and at least `shareAbove` of its height above the lower edge, which may cut a
/// thing held low, and a hand below what it holds.
testing::AssertionResult IsShownInTheWindow(const std::optional<Kelvo::Rect>& drawn, const std::string& what,
                                            float shareAbove = 0.5f);

/// Gives the window each shape of `WindowsOfLearners` in turn, and expects the hand at rest shown in each with what it
/// holds, a hand below what it holds cut by the lower edge at most by three quarters; then gives the window `size`
/// again. `picture` is called in each shape, with `moment`.
void ExpectTheHandShownInEveryWindow(Kelvo::Window& window, Kelvo::Vector2 size, const Kelvo::GameObject& hand,
                                     const std::string& moment, const std::function<void(const std::string&)>& picture);

/// Whether a hand of the player shows in the picture whole or not at all, never as a sliver at the picture's edge or
/// beside what stands before it: of the pixels that its glove changes in the picture, none, or at least a quarter of
/// its drawn width and of its drawn height; it may come in at the lower edge or at a corner, as an arm comes in there.
/// It draws three frames.
testing::AssertionResult IsWholeOrOutOfThePicture(const Kelvo::GameObject& hand, const std::string& what);

/// Looks at the end of every frame while it watches at the sleeve of each hand of the player, where it is drawn: its
/// far end, at the elbow, lies out of the picture, so that the sleeve runs out of it as an arm from the body does, and
/// never ends in the room as a stump. It keeps the first faults, each with the moment it was seen.
class EverySleeveAtEveryFrame {
public:
    EverySleeveAtEveryFrame();
    ~EverySleeveAtEveryFrame();
    EverySleeveAtEveryFrame(const EverySleeveAtEveryFrame&) = delete;
    EverySleeveAtEveryFrame& operator=(const EverySleeveAtEveryFrame&) = delete;

    /// From the next frame on, told as `moment`; an empty moment stops the watch.
    void Watch(const std::string& moment) { _moment = moment; }
    /// How many frames it has looked at a drawn sleeve in.
    int Looked() const { return _looked; }
    const std::vector<std::string>& Faults() const { return _faults; }

private:
    void Look();

    Callback _look;
    std::string _moment;
    int _looked = 0;
    std::vector<std::string> _faults;
};

} // namespace Testing
