#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"

namespace Zemra::Zarar::ViewModels {
class Viewable;
}

namespace Testing {

/// Where the learner stands on a bench played by keys, as the screen shows it: the place of the last thing that the
/// arrows chose there, which is that thing or the place that held it when it was chosen. What the hands hold turns
/// with the view and gives no place. Once nothing is chosen, as after a press of Return, the first arrow is to choose
/// the first thing beyond that place, that way across the screen.
class ArrowFromThePlace {
public:
    /// Notes a choice of the keys; the focused bench is the place's bench.
    void NoteChosen(const Zemra::Zarar::ViewModels::Viewable& chosen);
    /// Whether the learner has a place at the bench that the view is focused on.
    bool IsKnown() const;
    /// What is wrong with the choice that the arrow `key` made from the place, nothing where it is the first listed
    /// thing beyond the place that way, or, with none beyond it, one of what the hands hold or the first at the other
    /// end. Judged by where the things stand on the screen now, as the learner sees them.
    std::optional<std::string> Judge(Kelvo::KeyCode key, const std::string& chosenId) const;
    /// What is wrong with the first arrow `key` pressed from the place, where the keys' choices went from `before` in
    /// number to `chosen`: that it chose nothing, or what `Judge` finds wrong with its choice.
    std::optional<std::string> JudgeFirst(Kelvo::KeyCode key, size_t before,
                                          const std::vector<std::string>& chosen) const;

private:
    std::string _placeId;
    std::string _benchId;
};

} // namespace Testing
