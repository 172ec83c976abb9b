#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace Zemra::Zarar::ViewModels {
class Viewable;
}

namespace Testing {

/// What a learner who sees the screen takes for the keyboard's choice: each button drawn lit, by the name of its
/// object, and each listed thing of the room whose label is up, by its id. The pointer lights what it rests on too
/// once it has moved; these are for tests whose pointer lies still.
std::vector<std::string> LitByTheKeys();

/// The name under which `LitByTheKeys` gives the button or thing when it is lit.
std::string NameWhenLit(const Zemra::Zarar::ViewModels::Viewable& viewable);

/// Why Return on a thing of the room that the keys chose would do nothing, if it would: the thing is hidden, or it is
/// held in a hand and answers no click of its own (a click on it would drop it on itself). None for a button.
std::optional<std::string> WhyReturnDoesNothingOn(const Zemra::Zarar::ViewModels::Viewable& chosen);
/// Notes the choice, at that step, in `doingNothing` when Return would do nothing on it, with why.
void NoteWhereReturnDoesNothing(const Zemra::Zarar::ViewModels::Viewable& chosen, const std::string& step,
                                std::vector<std::string>& doingNothing);

/// Whether the button or thing is still there to be pressed: a button shown that takes clicks, a thing that the keys
/// still list.
bool IsStillThereToPress(const Zemra::Zarar::ViewModels::Viewable& viewable);

/// One press by keys in accessibility mode: the key that chooses the thing, pressed until it is chosen (none where the
/// thing is chosen already, or for a press of Space), the thing by its id or the end of its name, and the key that
/// presses it. Once pressed, the thing stays chosen or is gone; with `Choices`, the choosing key must come to the
/// thing in that many presses exactly; with `LitAfter`, that is what shows chosen after the press, in place of the
/// thing or nothing; `Before` runs first.
struct KeyPress {
    Kelvo::KeyCode Choosing = Kelvo::KeyCode::None;
    std::string Thing;
    Kelvo::KeyCode Pressing = Kelvo::KeyCode::Return;
    bool IsStillChosen = false;
    int Choices = 0;
    std::string LitAfter;
    std::function<void()> Before;
};

/// Shows the player's notice of one Ok over whatever is up, and lets it come into view.
void ShowANotice();

/// Plays the presses in order by `press`, a key of the window's keyboard, each followed by a wait for the view to
/// stand. After each press the thing pressed must show chosen alone where it is still there, so that Return alone
/// presses it again, and nothing where it is gone, so that Return presses nothing that the learner cannot see
/// chosen. Gives each fault in a sentence; stops at one that leaves the road.
std::vector<std::string> PlayPresses(const std::vector<KeyPress>& presses,
                                     const std::function<void(Kelvo::KeyCode)>& press);

/// Presses the arrow `key` of the lab room `times` times, a quarter second apart, faster than the view turns, and waits
/// until the view stands: each press is to move the choice one place along the list as it stands when the press takes
/// its turn, whatever the view, the hands and the labels are doing meanwhile, and only the last choice is to show lit.
/// The first press may start from the place of the last choice. Gives each fault in a phrase.
std::vector<std::string> PressArrowQuickly(Kelvo::KeyCode key, int times);

/// Raises the tablet by Space and puts it away again by Space, as a learner who reads it between two presses does:
/// what the keys had chosen in the room is to show chosen again, alone, once the tablet is down. Gives the fault, or
/// nothing.
std::optional<std::string> ReadTheTabletAndPutItAway();

} // namespace Testing
