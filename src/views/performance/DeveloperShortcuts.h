#pragma once

#include "platform/input/KeyCode.h"

namespace Zemra::Zarar::Components {

/// The codes of the hidden developer gestures; their names go to analytics.
ENUM(CheatCode, None, SkipQuizBlock, ToggleCorrectAnswerShowing, ToggleFpsShowing, SkipAnimation,
     TogglePlayHistorySaving, ToggleGameSpeed, SavePlayHistory, ToggleAutomaticReplay, ToggleAccessibilityMode,
     UseStaticFonts);

/// Tells which developer gesture has just been completed: a count of fingers on a touch screen, or one of the
/// key sequences. Configuration, not content: the keys and finger counts are this build's.
class DeveloperShortcuts : public Object {
    PLAIN_OBJECT(DeveloperShortcuts, Object)

public:
    /// Fingers that, put down together, reveal the answer; a larger count shows it while its first finger lifts.
    static constexpr int AnswerTouchCount = 4;
    static constexpr int SecondAnswerTouchCount = 5;

    /// `ToggleCorrectAnswerShowing` when exactly the gesture's fingers are down and one has just come.
    CheatCode DetectTouch() const;
    bool IsSecondAnswerGestureDone() const;
    /// `None` until a whole sequence has been released in order, each key within a second of the last.
    CheatCode DetectKeySequence();

    static const std::vector<std::vector<Kelvo::KeyCode>>& GetSequences();

    // The state of the keys and the status that a developer overlay would show.
    bool IsCtrlHeld = false;
    bool IsShiftHeld = false;
    bool AreGameSpeedKeysOn = false;
    bool IsFrameRateShown = false;
    bool IsInfoShown = false;
    std::string Status;
    float StatusTime = 0;

private:
    std::size_t _sequenceIndex = 0;
    float _lastMatchTime = 0;
    std::vector<bool> _isPossible;
};

} // namespace Zemra::Zarar::Components
