#pragma once

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

#include <functional>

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

} // namespace Testing
