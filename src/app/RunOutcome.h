#pragma once

#include "kit/Kit.h"

namespace Zemra::Zarar::Components {
class FatalError;
}

namespace Zemra::Zarar::Program {

/// What a run has come to, as its exit code tells a script or a teacher: the one judge of a run, headless or in a
/// window, so that the same run ends with the same code in both. It also tells the console what went wrong as it
/// happens, since a window's error screen may be gone, or a save's notice answered, by the time the run ends.
class RunOutcome {
public:
    /// Looks at the run after a frame. Tells whether an error screen shows, which nothing but a Retry can take back.
    bool Watch();

    /// The exit code once the run has stopped: what the run asked for (a replay's verdict), else 2 where it ends on
    /// the error screen of a command line that asked for what is not there, 1 where it ends on another error screen,
    /// with progress that no save kept or with a replay that gave no verdict, else 0. A run that a signal stopped ends
    /// with 128 and the signal's number, as a shell tells of it, since it did not come to its own end.
    int Finish() const;

    /// The start fails because the command line asked for what is not there; the error screen that follows is a
    /// usage error's, whether nobody can mend it (headless) or the learner closes the window on it.
    static void NoteUsageError();

    /// A replay runs, and the run has not done its work until the replay gives its verdict.
    static void NoteVerdictAwaited();
    static void NoteVerdictGiven();

private:
    Weak<Components::FatalError> _told;
    bool _isUsageError = false;
};

} // namespace Zemra::Zarar::Program
