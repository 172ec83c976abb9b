#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Geometry.h"
#include "platform/math/Vector.h"

namespace Kelvo {
class Transform;
}

namespace Testing {

/// Each button of the widget kit drawn lit, hovered or pressed, by the words it shows, or else by its object's name.
std::vector<std::string> ButtonsDrawnLit();

/// How the learner aims at what rose under the resting pointer: by moving the pointer a pixel, or, having rested it
/// there unclicked long enough to read, by a press where it rests.
enum class TakingAim { MovingByAPixel, PressingInPlace };

/// A button, option or link that has just risen under the resting pointer, and what the desktop does for the learner.
struct RisenUnderThePointer {
    /// Moves the desktop's pointer by a pixel.
    std::function<void()> Nudge;
    /// Presses the desktop's left button where the pointer rests, or lets go of it, as the window hears it.
    std::function<void(bool isPressed)> Hold;
    /// Whether what rose has taken a click.
    std::function<bool()> IsTaken;
};

/// The names of what each click of a stream in place reaches, from a button to a thing of the room, in the order
/// reached: the learner presses and lets go where the pointer rests, `clicks` times, `pause` seconds apart, as one who
/// goes on clicking where a button was. Every event camera of the lab hears them; a click that reaches nothing is not
/// named.
std::vector<std::string> WhatClicksInPlaceReach(const std::function<void(bool isPressed)>& hold, int clicks = 6,
                                                double pause = 0.33);

/// A button that goes at the learner's click, and the desktop that clicks it.
struct ClickedAway {
    /// Its object's name.
    std::string Name;
    /// Aims at the button, by the mouse or the crosshair that it steers, and clicks it.
    std::function<void()> Click;
    /// Moves the desktop's pointer by a pixel, and so what it steers.
    std::function<void()> Nudge;
    /// Presses the desktop's left button where the pointer rests, or lets go of it, as the window hears it.
    std::function<void(bool isPressed)> Hold;
    /// Whether the click has done what the button does.
    std::function<bool()> HasGone;
};

/// The learner clicks the button and goes on clicking in place, the mouse at rest, as it goes: gives each fault in a
/// sentence, the aimed click doing nothing, or a click of the stream reaching anything but the button (whose going the
/// second click of a double click may overtake).
std::vector<std::string> WhatClicksGoingOnWhereItWentReach(const ClickedAway& button);

/// After that stream, the learner moves the pointer a pixel: the next click reaches what lies under it then, if
/// anything that takes clicks does. Gives the fault in a sentence, if any.
std::vector<std::string> WhatAMoveWhereItWentFailsToAimAt(const ClickedAway& button);

/// A pixel of `widget`, a screen rectangle over the tablet that `hand` holds, behind which a thing of the room lies:
/// where the eye's ray meets first a collider that the hand does not hold. None where none does.
std::optional<Kelvo::Vector2> PixelOverTheRoomBehind(const Kelvo::Rect& widget, const Kelvo::Transform& hand);

/// Each button drawn lit at some frame of a rest of the pointer longer than the pause after which a press in place
/// counts as aimed, in a sentence.
std::vector<std::string> LitWhileThePointerRests();

/// What rose under the resting pointer looks as it behaves: nothing is drawn lit, nor takes a click, at any frame of a
/// rest longer than the pause after which a press in place counts as aimed; then the aim lights it at once, a move by
/// a pixel as hovered and a press in place as pressed, and the click takes it. Gives each fault in a sentence.
std::vector<std::string> WhatDiffersFromWhatTakesAClick(const RisenUnderThePointer& risen, TakingAim aim);

} // namespace Testing
