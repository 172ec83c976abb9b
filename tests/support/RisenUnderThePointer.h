#pragma once

#include <functional>
#include <string>
#include <vector>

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

/// Each button drawn lit at some frame of a rest of the pointer longer than the pause after which a press in place
/// counts as aimed, in a sentence.
std::vector<std::string> LitWhileThePointerRests();

/// What rose under the resting pointer looks as it behaves: nothing is drawn lit, nor takes a click, at any frame of a
/// rest longer than the pause after which a press in place counts as aimed; then the aim lights it at once, a move by
/// a pixel as hovered and a press in place as pressed, and the click takes it. Gives each fault in a sentence.
std::vector<std::string> WhatDiffersFromWhatTakesAClick(const RisenUnderThePointer& risen, TakingAim aim);

} // namespace Testing
