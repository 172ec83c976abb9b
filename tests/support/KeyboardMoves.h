#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace Testing {

/// Where a lab played by keys in accessibility mode stands once its view rests: the bench or room the view rests at,
/// what the keys have chosen there, what they pressed on the way, and where the camera stands.
struct RestOfTheKeys {
    std::string Focused;
    std::string Chosen;
    std::vector<std::string> Pressed;
    bool IsMoving = false;
    std::string Camera;

    bool operator==(const RestOfTheKeys&) const = default;
    std::string Print() const;
};

/// A key of the window's keyboard, held for one frame, and how many frames after the press before it it comes.
struct TimedKey {
    Kelvo::KeyCode Key = Kelvo::KeyCode::None;
    int FramesAfter = 0;
};

/// Presses the keys as timed, then lets the lab run until its view has rested for a moment, and tells where it came
/// to: what a quick learner comes to, whose keys come while the view still moves.
/// With `whileMoving`, counts the keys that came while the view moved.
RestOfTheKeys PressInTime(const std::vector<TimedKey>& keys, int* whileMoving = nullptr);

/// Presses the keys, each once the view has rested after the one before: what a learner who waits comes to.
RestOfTheKeys PressAtRest(const std::vector<Kelvo::KeyCode>& keys);

/// Where the lab stands now, its view at rest or not.
RestOfTheKeys RestNow();

/// From the room where the view rests, with Return sending the view to `bench` and Backspace back: the keys of each
/// order, the second at every frame of the move that the first began and the third in the same frame or, by
/// turns, at frames spread over the move that the second began, and any further keys at once, come to what the same
/// keys come to pressed at rest. Gives each order and timing that did not, in a sentence, and those whose second key
/// found the view at rest, which would test nothing; stops after a few. Each of the `KeyOrdersDuringMoves` orders
/// is tried in its `KeySharesOfTheOrders` shares of the frames of the second key, each on its own, so that a test of
/// one share stays short however busy the machine: `share` counts the shares of the orders before its own, then its
/// own.
std::vector<std::string> CompareKeysDuringMovesWithKeysAtRest(const std::string& bench, int share);

/// How many orders of keys `CompareKeysDuringMovesWithKeysAtRest` knows.
inline constexpr int KeyOrdersDuringMoves = 4;
/// In how many shares of the frames of its second key each order is tried: the last, whose arrow chooses another
/// thing that the keys must choose the bench again after, costs twice as much as another at each frame.
inline constexpr std::array<int, KeyOrdersDuringMoves> KeySharesOfTheOrders{3, 3, 3, 6};
/// How many shares `CompareKeysDuringMovesWithKeysAtRest` takes in all.
inline constexpr int KeySharesDuringMoves =
    KeySharesOfTheOrders[0] + KeySharesOfTheOrders[1] + KeySharesOfTheOrders[2] + KeySharesOfTheOrders[3];

} // namespace Testing
